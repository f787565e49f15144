/*
 * Looks up a family's picture name in the engine database and appends it to the icon folder,
 * falling back to the folder alone when there is no name.
 */
#include "cards/ImagesFamilles.h"

#include "db/engine_db.h"
#include "runtime/paths.h"
#include "runtime/setup.h"
#include "runtime/text.h"

std::string ImagesFamilles::GetImageFamille(const std::string& famille) {
    Path_File folders;
    std::string nomBmp;
    BdD_Famille base;
    if (base.open("")) {
        base.getNomBmpTGFromFamille(famille, nomBmp);
        base.close();
    }
    nomBmp = rt::Trim(nomBmp);
    std::string path = Path_File::PATH_ICON;
    if (!nomBmp.empty()) rt::SafeAppend(path, Path_File::PATH_ICON, nomBmp);
    return path;
}
