#pragma once
// A discrete value of the measurement library: a text that names an interval of a parameter's
// numeric values.
#include <string>

class ValeurDiscrete {
public:
    ValeurDiscrete() = default;
    ValeurDiscrete(std::string texte, float min, float max) : m_strTexte(std::move(texte)), m_fMin(min), m_fMax(max) {}

    const std::string& getTexte() const { return m_strTexte; }
    float getMin() const { return m_fMin; }
    float getMax() const { return m_fMax; }
    bool operator==(const ValeurDiscrete&) const = default;

private:
    std::string m_strTexte;
    float m_fMin = 0;
    float m_fMax = 0;
};
