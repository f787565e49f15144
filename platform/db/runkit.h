#pragma once
// The tool-context library's platform object: the name of the workstation's platform, from the
// setup key "Plateforme=" (default "PC").
class Rt16Plateform {
public:
    // Copies the name, cut to size - 1 bytes and ended by a zero.
    void RT16_getPlateform(char* buffer, int size) const;
};

class WrapperRunkit32 {
public:
    // A platform object owned by the caller until detruireInstanceRunkit32; the name is not used.
    static Rt16Plateform* creerInstanceRunkit32(const char* name = nullptr);
    static void detruireInstanceRunkit32(Rt16Plateform* instance);
};
