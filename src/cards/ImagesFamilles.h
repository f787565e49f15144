#pragma once
// The picture of an ECU family on the global-test and fault screens.
#include <string>

class ImagesFamilles {
public:
    // The icon folder of the setup followed by the family's global-test picture name from the
    // engine database, blanks stripped at both ends. A family without a picture name, or whose
    // name would leave the icon folder, gives the folder alone.
    std::string GetImageFamille(const std::string& famille);
};
