#include "db/runkit.h"

#include "forms/setup.h"

#include <algorithm>
#include <cstring>
#include <string>

void Rt16Plateform::RT16_getPlateform(char* buffer, int size) const {
    if (!buffer || size <= 0) return;
    std::string name;
    LoadSetupVar("Plateforme=", "PC", name);
    size_t n = std::min(name.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, name.data(), n);
    buffer[n] = '\0';
}

Rt16Plateform* WrapperRunkit32::creerInstanceRunkit32(const char*) { return new Rt16Plateform; }

void WrapperRunkit32::detruireInstanceRunkit32(Rt16Plateform* instance) { delete instance; }
