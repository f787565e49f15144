#pragma once
// The measurement library's screen of an ECU's parameters. The live measurement screens are not
// on this machine yet: the screen holds only the number it was built with.
class MPMEcran {
public:
    explicit MPMEcran(int idEcran = -1) : m_iIdEcran(idEcran) {}
    int getIdEcran() const { return m_iIdEcran; }

private:
    int m_iIdEcran;
};
