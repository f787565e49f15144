// The "<exec" block of a cell and the elements it may hold: identification-zone readings, fault
// readings and clearings, global tests, vehicle identification, automatic coding and remote ECU
// download.
#include "tree/ExecTextualMethods.h"

#include "base/DebugPrintf.h"
#include "base/StringTripperParams.h"
#include "cards/CalculoFlaws.h"
#include "cards/CodeDefault.h"
#include "cards/LectureZi.h"
#include "cards/TestAct.h"
#include "cards/TestGlobal.h"
#include "cards/cLectureDefauts.h"
#include "runtime/text.h"
#include "tree/DtdVersion.h"
#include "tree/Exec.h"

#include <memory>
#include <string>
#include <vector>

namespace {
void Trace(const char* text) { DebugPrintf("%s\n", text); }

// An attribute of the line cut at the first of the delimiters; "" when the line lacks it.
std::string Attribute(const char* line, const char* name, const char* delimiters) {
    std::string value;
    pStringTripperParams->ExtractParam(line, name, value, delimiters);
    if (pStringTripperParams->m_iErreur) value.clear();
    return value;
}

// A copy of the text as the next line of the list, without a raw twin.
void AddLineOnly(ListString& p_List, const std::string& text) { p_List.StringArray::Add(new std::string(text)); }
} // namespace

// ---------------------------------------------------------------- "<exec"

int Exec_Textual_Methods::LoadExec(Exec* p_pExec, TDictionnaire** p_ppDico) {
    if (!Advance()) return -1;
    // The automatic coding and the remote download survive: a later "<exec" of the cell sees them.
    p_pExec->Clear();

    int resultat = 1;
    if (Starts("<lectureziflash")) {
        p_pExec->LectureZiFlash = std::make_unique<LectureZiFlash>();
        resultat = LoadLectureZiFlash(p_pExec->LectureZiFlash.get(), p_ppDico);
    } else if (Starts("<lecturezi")) {
        p_pExec->LectureZi = std::make_unique<LectureZi>();
        resultat = LoadLectureZi(p_pExec->LectureZi.get(), p_ppDico);
    } else if (Starts("<lecturedef")) {
        p_pExec->LectureDefauts = std::make_unique<cLectureDefauts>();
        resultat = LoadLectureDef(p_pExec->LectureDefauts.get(), p_ppDico);
    } else if (Starts("<effacementdef")) {
        Trace("IN  : Balise <effacementdef>");
        if (GetDtdVersion() == 1) {
            ShowDtdTagError("<effacementdef>", 1);
            return -1;
        }
        p_pExec->EffDef = std::make_unique<ClearDef>();
        resultat = LoadEffacementDef(p_pExec->EffDef.get(), p_ppDico);
        if (resultat >= 1) Trace("OUT : Balise <effacementdef>");
    } else if (Starts("<effdef")) {
        Trace("IN  : Balise <effdef>");
        if (GetDtdVersion() == 0) {
            ShowDtdTagError("<effdef>", 0);
            return -1;
        }
        p_pExec->EffDef = std::make_unique<ClearDef>();
        resultat = LoadEffacementDef(p_pExec->EffDef.get(), p_ppDico);
        if (resultat >= 1) Trace("OUT : Balise <effdef>");
    } else if (Starts("<testglobalPVN")) {
        p_pExec->TestGlobalPVN = std::make_unique<TestGlobal>();
        resultat = LoadTestGlobal(p_pExec->TestGlobalPVN.get(), p_ppDico);
    } else if (Starts("<testglobal")) {
        p_pExec->TestGlobal = std::make_unique<TestGlobal>();
        resultat = LoadTestGlobal(p_pExec->TestGlobal.get(), p_ppDico);
    } else if (Starts("<identification")) {
        resultat = LoadIdentification(p_pExec, p_ppDico);
    } else if (Starts("<telecodageauto")) {
        if (!OneLine("</telecodageauto")) return -1;
        p_pExec->TelecodageAuto = std::make_unique<TelecodageAuto>();
        p_pExec->TchgtCalcDistance = std::make_unique<TelechargementCalcDistance>();
        p_pExec->IsTelecodageAuto = 1;
    } else if (Starts("<tchgtcalcdistance")) {
        if (p_pExec->TchgtCalcDistance) {
            Write("ERROR TCHGTCALCDISTANCE ALREADY EXIST");
        } else {
            p_pExec->TchgtCalcDistance = std::make_unique<TelechargementCalcDistance>();
            p_pExec->IsTchgtCalcDistance = 1;
        }
        resultat = LoadTchgtCalcDistance(p_pExec->TchgtCalcDistance.get());
        if (resultat >= 1) p_pExec->TelecodageAuto = std::make_unique<TelecodageAuto>();
    }
    if (resultat < 1) return -1;

    // One element at most: a second one, or an unknown one, stands where the closing line should.
    if (!Check("</exec")) return -1;
    ++m_iIndex;
    return 1;
}

// ---------------------------------------------------------------- identification zones

int Exec_Textual_Methods::LoadLectureZi(LectureZi* p_pPayload, TDictionnaire** p_ppDico) {
    return LoadZoneReading(p_pPayload->text, &p_pPayload->etat, p_pPayload->calculo, p_ppDico, "</lecturezi");
}

int Exec_Textual_Methods::LoadLectureZiFlash(LectureZiFlash* p_pPayload, TDictionnaire** p_ppDico) {
    return LoadZoneReading(p_pPayload->text, nullptr, p_pPayload->calculo, p_ppDico, "</lectureziflash");
}

int Exec_Textual_Methods::LoadZoneReading(ListString& p_Text, Etat* p_pEtat, TypeOfCalculo& p_Calculo,
                                          TDictionnaire** p_ppDico, const char* end) {
    if (!Advance()) return -1;
    while (Starts("<par"))
        if (LoadParLines(p_Text, p_ppDico) <= 0) return -1;
    if (p_pEtat && Starts("<etat") && LoadEtat(p_pEtat, p_ppDico) <= 0) return -1;
    if (Starts("<famille")) {
        if (LoadFamille(&p_Calculo) <= 0) return -1;
    } else {
        p_Calculo.Familly = "TOUS";
    }
    if (Starts("<systeme") && LoadSysteme(&p_Calculo) <= 0) return -1;
    if (Starts("<typemoteur") && LoadTypeMoteur(&p_Calculo) <= 0) return -1;
    if (!Check(end)) return -1;
    ++m_iIndex;
    return 1;
}

int Exec_Textual_Methods::LoadEtat(Etat* p_pEtat, TDictionnaire** p_ppDico) {
    if (!Advance()) return -1;
    // Each of the three texts may be left out, but they come in this order.
    if (Starts("<arret") && LoadArret(&p_pEtat->arret, p_ppDico) <= 0) return -1;
    if (Starts("<nonreco") && LoadNonReco(&p_pEtat->nonreco, p_ppDico) <= 0) return -1;
    if (Starts("<erreur") && LoadErreur(&p_pEtat->erreur, p_ppDico) <= 0) return -1;
    if (!Check("</etat")) return -1;
    ++m_iIndex;
    return 1;
}

int Exec_Textual_Methods::LoadEtatTexte(ListString* p_pList, TDictionnaire** p_ppDico, const char* end) {
    if (!Advance()) return -1;
    while (Starts("<par"))
        if (LoadParLines(*p_pList, p_ppDico) <= 0) return -1;
    if (!Check(end)) return -1;
    ++m_iIndex;
    return 1;
}

int Exec_Textual_Methods::LoadArret(ListString* p_pList, TDictionnaire** p_ppDico) {
    return LoadEtatTexte(p_pList, p_ppDico, "</arret");
}

int Exec_Textual_Methods::LoadNonReco(ListString* p_pList, TDictionnaire** p_ppDico) {
    return LoadEtatTexte(p_pList, p_ppDico, "</nonreco");
}

int Exec_Textual_Methods::LoadErreur(ListString* p_pList, TDictionnaire** p_ppDico) {
    return LoadEtatTexte(p_pList, p_ppDico, "</erreur");
}

// ---------------------------------------------------------------- vehicle identification

int Exec_Textual_Methods::LoadIdentification(Exec* p_pExec, TDictionnaire** p_ppDico) {
    if (!Advance()) return -1;
    if (!Starts("<par")) return -1;
    ListString texte;
    while (Starts("<par"))
        if (LoadParLines(texte, p_ppDico) <= 0) return -1;

    ListString noms;
    ListString valeurs;
    while (Starts("<optionaux")) {
        ++m_iIndex;
        if (!Starts("<descr")) return -1;
        std::string nom;
        pStringTripperParams->GetTagText(Line(), nom);
        if (!NextCheck("</descr")) return -1;
        ++m_iIndex;
        if (!Starts("<par")) return -1;
        ListString paragraphe;
        if (LoadParLines(paragraphe, p_ppDico) <= 0) return -1;
        // The option's text is the paragraph's lines joined by blanks.
        std::string valeur;
        for (int i = 0; i < paragraphe.GetItemsInContainer(); ++i) {
            if (i > 0) valeur += " ";
            if (paragraphe[i]) valeur += *paragraphe[i];
        }
        if (!Check("</optionaux")) return -1;
        AddLineOnly(noms, nom);
        AddLineOnly(valeurs, valeur);
        valeurs.GetRawStrings().Append(paragraphe.GetRawStrings());
        ++m_iIndex;
    }
    p_pExec->Identification = std::make_unique<Identification>(texte, noms, valeurs);
    if (!Check("</identification")) return -1;
    ++m_iIndex;
    return 1;
}

// ---------------------------------------------------------------- remote ECU download

int Exec_Textual_Methods::LoadTchgtCalcDistance(TelechargementCalcDistance* p_pPayload) {
    if (m_iIndex >= LineCount()) return -1;
    std::string fonction;
    pStringTripperParams->ExtractParam(Line(), "fonction", fonction, " >");
    p_pPayload->fonction.SetType(fonction);
    ++m_iIndex;
    if (Starts("<testval")) {
        if (LoadTestVal(&p_pPayload->test) < 1) return -1;
        p_pPayload->has_test = 1;
        // An "egal" test around 0 cannot pass within a percentage: it becomes a narrow band.
        if (p_pPayload->test.Ref1.value == 0.0f) p_pPayload->AdjustTestLimits();
    }
    if (!Check("</tchgtcalcdistance")) return -1;
    ++m_iIndex;
    return 1;
}

// ---------------------------------------------------------------- fault reading

int Exec_Textual_Methods::LoadLectureDef(cLectureDefauts* p_pPayload, TDictionnaire** p_ppDico) {
    Trace("Exec_Textual_Methods::LoadLectureDef ==> Begin");
    int typeLibelle = LIBELLE_DEF_METHODE;
    int source;
    // Compared with their ">": an opening line with attributes is refused.
    if (Starts("<lecturedef>")) {
        Trace("Exec_Textual_Methods::LoadLectureDef ==> <lecturedef>");
        source = SOURCE_LIBELLE_DEF_SGML;
    } else if (Starts("<lecturedefGPC>")) {
        Trace("Exec_Textual_Methods::LoadLectureDef ==> <lecturedefGPC>");
        source = SOURCE_LIBELLE_DEF_GPC;
    } else {
        return -1;
    }
    CalculoFlaws* definition = p_pPayload->GetDefinition();
    definition->SetSourceLibelle(source);
    ++m_iIndex;

    if (Starts("<typelecturedef")) {
        Trace("Exec_Textual_Methods::LoadLectureDef ==> <typelecturedef>");
        std::string type;
        if (!TagTextElement("</typelecturedef", type)) return -1;
        if (rt::Equal(type, "ABSOLU")) typeLibelle = LIBELLE_DEF_ABSOLU;
        ++m_iIndex;
    }

    TFormatSheet texte;
    while (Starts("<par")) {
        TFormatSheet paragraphe;
        if (LoadParSheet(paragraphe, p_ppDico) < 1) return -1;
        texte.Append(paragraphe);
        // The raw lines go with them: the session trace records the reading's screen by them.
        texte.Lines.GetRawStrings().Append(paragraphe.Lines.GetRawStrings());
    }
    p_pPayload->SetTexteAvant(texte);

    if (!Starts("<def")) {
        Trace("Exec_Textual_Methods::LoadLectureDef ==> La presence d'au moins une une balise <def> est obligatoire");
        return -1;
    }
    int lus = 0;
    while (Starts("<def")) {
        // The GPC base labels the faults of one ECU: its cell documents one entry only.
        if (lus > 0 && source == SOURCE_LIBELLE_DEF_GPC) {
            Trace("Exec_Textual_Methods::LoadLectureDef ==> Source GPC, il ne peut y avoir qu'une balise <def>");
            Write("DTD - il ne peut y avoir qu'une balise <def>\n");
            return -1;
        }
        if (LoadDef(p_pPayload, typeLibelle) < 1) return -1;
        ++lus;
    }

    texte.Flush();
    while (Starts("<par")) {
        TFormatSheet paragraphe;
        if (LoadParSheet(paragraphe, p_ppDico) < 1) return -1;
        texte.Append(paragraphe);
    }
    p_pPayload->SetTexteApres(texte);

    if (source == SOURCE_LIBELLE_DEF_SGML) {
        Trace("Exec_Textual_Methods::LoadLectureDef ==> </lecturedef>");
        if (!Check("</lecturedef")) return -1;
    } else {
        Trace("Exec_Textual_Methods::LoadLectureDef ==> </lecturedefGPC>");
        if (!Check("</lecturedefGPC")) return -1;
    }
    ++m_iIndex;
    definition->SetTexteSourceLibelle(LibelleSourceDefaut(source));
    DebugPrintf("Source LibelleDef = %s\n", definition->GetTexteSourceLibelle().c_str());
    Trace("Exec_Textual_Methods::LoadLectureDef ==> End");
    return 1;
}

int Exec_Textual_Methods::LoadDef(cLectureDefauts* p_pPayload, int p_iTypeLibelle) {
    if (m_iIndex >= LineCount()) return -1;
    CalculoFlaws* definition = p_pPayload->GetDefinition();
    definition->SetTypeLibelle(p_iTypeLibelle);

    const char* line = Line();
    const std::string codeMethode = Attribute(line, "typedef", " ");
    const std::string caracterisation = Attribute(line, "caract", " ");
    const std::string famille = Attribute(line, "famille", " ");
    const std::string fichier = Attribute(line, "numfich", " >");

    auto defaut = std::make_unique<CodeDefault>();
    defaut->SetValues(codeMethode, caracterisation, "", -1, 0, "", "", 0);
    defaut->SetFile(fichier);

    // The entry's paragraph opens on the line after "<def"; its format, when given, comes next.
    if (!Advance() || !Advance()) return -1;
    TFormatSheet format;
    if (Starts("<formattexte")) {
        const int ligneFormat = m_iIndex;
        LoadFormatTexte(format);
        // Without its closing line, the format line itself opens the copied paragraph, so that
        // the paragraph's first element is still read.
        if (!Starts("</formattexte")) m_iIndex = ligneFormat;
    } else {
        format.AddFormat(1, 0, 0, 0, TColor::Black);
        --m_iIndex;
    }
    // The paragraph stays raw, its tags included: it becomes sentences only when shown. Its first
    // line (the paragraph's opening line, or the format's closing line) is not read as text.
    SGMLTextMultiLine paragraphe;
    if (CopyParLines(paragraphe) < 0) return -1;
    defaut->AddTexte(paragraphe);
    defaut->SetFormat(format.GetFormat(0));
    defaut->SetTypeLibelle(p_iTypeLibelle);

    definition->Familly = famille;
    if (!definition->Add(defaut.get())) return -1;
    defaut.release();

    if (!Check("</def")) return -1;
    ++m_iIndex;
    return 1;
}

// ---------------------------------------------------------------- fault clearing

int Exec_Textual_Methods::LoadEffacementDef(ClearDef* p_pPayload, TDictionnaire** p_ppDico) {
    Trace("FONCTION : LoadEffacementDef");
    if (!Advance()) return -1;
    if (LoadRetour(p_pPayload, p_ppDico) < 1) return -1;

    // The closing line belongs to the tag generation of the DTD; the mixed one takes either.
    return CheckClosingByDtd("</effacementdef", "</effdef");
}

int Exec_Textual_Methods::LoadRetour(ClearDef* p_pPayload, TDictionnaire** p_ppDico) {
    // Past the opening line of the return part, which is not tested.
    if (!Advance()) return -1;
    if (LoadOk(p_pPayload, p_ppDico) < 1) return -1;
    if (LoadNotOk(p_pPayload, p_ppDico) < 1) return -1;
    if (!Check("</retour")) return -1;
    ++m_iIndex;
    return 1;
}

int Exec_Textual_Methods::LoadOk(ClearDef* p_pPayload, TDictionnaire** p_ppDico) {
    // Past the opening line of the success text, which is not tested.
    if (!Advance()) return -1;
    while (!Starts("</ok")) {
        if (m_iIndex >= LineCount()) return -1;
        if (LoadParLines(p_pPayload->m_Ok, p_ppDico) <= 0) return -1;
    }
    ++m_iIndex;
    return 1;
}

int Exec_Textual_Methods::LoadNotOk(ClearDef* p_pPayload, TDictionnaire** p_ppDico) {
    // Past the opening line of the failure text, which is not tested.
    if (!Advance()) return -1;
    while (!Starts("</notok")) {
        if (m_iIndex >= LineCount()) return -1;
        // Each paragraph replaces the one before: the failure text is the last paragraph.
        ListString paragraphe;
        if (LoadParLines(paragraphe, p_ppDico) <= 0) return -1;
        p_pPayload->m_NotOk = paragraphe;
    }
    ++m_iIndex;
    return 1;
}

// ---------------------------------------------------------------- global test

int Exec_Textual_Methods::LoadTestGlobal(TestGlobal* p_pPayload, TDictionnaire** p_ppDico) {
    if (!Advance()) return -1;
    if (Starts("<fonction") && LoadFonction(p_pPayload, p_ppDico) <= 0) return -1;
    while (Starts("<par"))
        if (LoadParLines(p_pPayload->texte, p_ppDico) <= 0) return -1;
    while (Starts("<tgfamille"))
        if (LoadTgFamille(p_pPayload) <= 0) return -1;
    if (Starts("<etat") && LoadEtat(&p_pPayload->etat, p_ppDico) <= 0) return -1;
    // "</testglobalPVN" closes a "<testglobalPVN" as well as "</testglobal" does.
    if (!Check("</testglobal")) return -1;
    ++m_iIndex;
    return 1;
}

int Exec_Textual_Methods::LoadTgFamille(TestGlobal* p_pPayload) {
    if (m_iIndex >= LineCount()) return -1;
    const char* line = Line();
    const std::string famille = Attribute(line, "nomfamille", " ");
    const std::string cachee = Attribute(line, "cachee", " >");
    std::string fichier = Attribute(line, "nomfic", " >");
    ++m_iIndex;

    std::vector<std::string> contextes;
    while (!Starts("</tgfamille")) {
        if (!Starts("<famcontexte")) return -1;
        contextes.push_back(Attribute(Line(), "nomfamille", " >"));
        if (!NextCheck("</famcontexte")) return -1;
        ++m_iIndex;
    }
    ++m_iIndex;

    // Only a family without context can be hidden; "oui" in any letter case hides it.
    int cacher = 0;
    if (contextes.empty()) {
        rt::SetCaseSensitive(false);
        cacher = rt::Equal(cachee, "oui") ? 1 : 0;
        rt::SetCaseSensitive(true);
    }
    if (cacher) fichier = "famillecachee";
    auto dyna = std::make_unique<DynaFamille>(famille, fichier, contextes, cacher);
    if (!p_pPayload->familles.Add(dyna.get())) return -1;
    dyna.release();
    return 1;
}

int Exec_Textual_Methods::LoadFonction(TestGlobal* p_pPayload, TDictionnaire** p_ppDico) {
    if (!Advance()) return -1;
    ListString titre;
    if (Starts("<par") && LoadParLines(titre, p_ppDico) <= 0) return -1;

    if (!Starts("<descr")) return -1;
    ListString descripteurs;
    do {
        std::string descripteur;
        pStringTripperParams->GetTagText(Line(), descripteur);
        AddLineOnly(descripteurs, descripteur);
        if (!NextCheck("</descr")) return -1;
        ++m_iIndex;
    } while (Starts("<descr"));

    std::string fichier;
    bool zavuzev = false;
    if (Starts("<touchezavuzev")) {
        fichier = Attribute(Line(), "nomfic", " >");
        if (!NextCheck("</touchezavuzev")) return -1;
        zavuzev = true;
        ++m_iIndex;
    }

    p_pPayload->fonction = std::make_unique<TestGlobalFonction>(fichier, titre, descripteurs);
    if (zavuzev) p_pPayload->fonction->etat_zavuzev = TestGlobalFonction::ZAVUZEV_DISPONIBLE;
    if (!Check("</fonction")) return -1;
    ++m_iIndex;
    return 1;
}
