#pragma once
// The point-of-sale identification form: the workshop's client code, name, address, telephone
// and contact, read from and written to "INFOPDV.INI" of the program folder, in the section
// "INFOPDV" and the keys the user details are read from.
// Enter takes the line being typed and writes the file; F1 (and F7, back to the start, when
// offered) leaves without writing.
#include "forms/formulaire.h"

#include <string>

class TEvSaisieIdPdv : public TEvFormulaire {
public:
    // `a` non-zero offers F7; the two other integers are the library's own settings and change
    // nothing here.
    TEvSaisieIdPdv(TWindow* parent, const std::string& title, const std::string& subtitle, int a, int b, int c);

    // Runs the form modally: 13 when Enter saved the file, 112 for F1, 118 for F7 when offered,
    // 27 when the message loops ended first.
    int Execute();

    void InitChamps() override;
    void SauvegarderChamps() override;
    void SetupWindow() override;
    void ValidEvent() override;

    // The file's Windows path.
    static std::string Fichier();
    static const char* const kCles[];
    static constexpr int kNbCles = 5;

private:
    bool m_bRestart;
};
