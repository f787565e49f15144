// The readers of the elements that make the ECU act (coding, actuator tests, application
// functions) and of the context, country, HTML and system-diagnosis elements of a cell body.
#include "tree/ExecTextualMethods.h"

#include "base/DebugPrintf.h"
#include "base/HtmlFile.h"
#include "base/StringTripperParams.h"
#include "cards/ContexteItems.h"
#include "cards/TestAct.h"
#include "cards/UsualDisplay.h"
#include "runtime/debug.h"
#include "tree/ApplicLoader.h"
#include "tree/CellContent.h"
#include "tree/DtdVersion.h"
#include "tree/MesureAutonome.h"

#include <memory>
#include <string>
#include <vector>

namespace {
// The text goes in as an argument, not as the format, so a "%" read from a cell is printed as it
// stands.
void DebugTrace(const std::string& text) { DebugPrintf("%s\n", text.c_str()); }
} // namespace

// Accepts the closing line according to the DTD version: 1 takes only finalTag, 2 takes either,
// and the remaining values take only oldTag. Tags come without their ">", which only the trace
// adds. On success the index moves past the closing line and 1 is returned; on failure it is not
// moved on and the result is -1, which the readers hand straight to their own caller.
int Exec_Textual_Methods::CheckClosingByDtd(const char* oldTag, const char* finalTag) {
    const std::string balise = "Pb check  : Balise ";
    int placed = 0;
    switch (GetDtdVersion()) {
    case 1:
        placed = Check(finalTag);
        if (!placed) DebugTrace(balise + finalTag + ">");
        break;
    case 2:
        placed = Check(oldTag) || Check(finalTag);
        if (!placed) DebugTrace(balise + oldTag + "> " + finalTag + ">");
        break;
    default:
        placed = Check(oldTag);
        if (!placed) DebugTrace(balise + oldTag + ">");
        break;
    }
    if (!placed) return -1;
    ++m_iIndex;
    return 1;
}

// ---------------------------------------------------------------- coding, actuator tests, functions

int Exec_Textual_Methods::LoadTelecodage(EnvTelecodage* p_pPayload, TDictionnaire** p_ppDico, int) {
    DebugTrace("FONCTION : LoadTelecodage");
    if (!Advance()) return -1;
    // The value is optional, but it is looked for only here, ahead of the paragraphs; one placed
    // later would stand where another element or the closing line is expected, and the reading
    // would fail.
    if (Starts("<valeur") && LoadValeur(p_pPayload) <= 0) return -1;
    if (LoadParagraphs(p_pPayload->texts, p_ppDico) < 0) return -1;
    // "<type" commits the element to the full trio: "<famille" and then "<systeme" must follow.
    // Without "<type" neither is looked for, so a lone "<famille" fails at the closing line.
    if (Starts("<type")) {
        if (LoadType(&p_pPayload->param) < 1) return -1;
        if (!Starts("<famille") || LoadFamille(&p_pPayload->calculo_famille) < 1) return -1;
        if (!Starts("<systeme") || LoadSysteme(&p_pPayload->calculo_systeme) < 1) return -1;
    }
    if (Starts("<testval")) {
        if (LoadTestVal(&p_pPayload->test) < 1) return -1;
        // Raised only once the test has been read, so a set flag goes with a filled test.
        p_pPayload->has_test = 1;
    }
    return CheckClosingByDtd("</telecodage", "</confpvn");
}

// Reads one of two exclusive forms after the paragraphs: a "<type" with its family gives an ECU
// test, one or more "<voie..." lines give a harness test. The two flags are set as opposites, and
// only after the chosen form has been read.
int Exec_Textual_Methods::LoadTestActionneur(TestAct* p_pPayload, TDictionnaire** p_ppDico, int p_iIsRES) {
    DebugTrace("FONCTION : LoadTestActionneur");
    if (!Advance()) return -1;
    if (LoadParagraphs(p_pPayload->texts, p_ppDico) < 0) return -1;
    if (Starts("<type")) {
        if (LoadType(&p_pPayload->param) < 1) return -1;
        if (!Starts("<famille") || LoadFamille(&p_pPayload->calculo) < 1) return -1;
        // Symptom states are only tested from a result cell.
        if (p_pPayload->calculo.Familly == "ETATSYMPTOME" && p_iIsRES == 0) return -1;
        p_pPayload->harness_test = 0;
        p_pPayload->ecu_test = 1;
    } else {
        int channels = 0;
        while (Starts("<voie")) {
            // Starting from -1 makes the loop refuse a "<voie" line that is neither "<voiea" nor
            // "<voieb"; nothing would move the index past it otherwise.
            int result = -1;
            if (Starts("<voiea"))
                result = LoadVoieA(&p_pPayload->faisceau.channel_a);
            else if (Starts("<voieb"))
                result = LoadVoieB(&p_pPayload->faisceau.channel_b);
            if (result < 1) return -1;
            ++channels;
        }
        // One channel is enough, whichever it is, but an element with neither a type nor a channel
        // is refused.
        if (channels == 0) return -1;
        p_pPayload->harness_test = 1;
        p_pPayload->ecu_test = 0;
    }
    // The two tags differ by the final "s". As a tag is matched on the start of the line, the
    // shorter one also passes "</testactionneurs>", while the older form insists on the "s".
    return CheckClosingByDtd("</testactionneurs", "</testactionneur");
}

// The caller must have set kind beforehand: it selects both the closing tag and the layout. Kind 3
// carries its type and function as attributes of the opening line, kinds 1 and 2 hold a "<type"
// element after the paragraphs. In both layouts the function ends up in param and "<famille" is
// mandatory.
int Exec_Textual_Methods::LoadExecFuncAppli(ExecFuncAppli* p_pPayload, TDictionnaire** p_ppDico, int) {
    DebugTrace("FONCTION : LoadExecFuncAppli");
    DebugStream::acqFlux("Exec_Textual_Methods").Format("%s%d\n\n", "Tag : ", static_cast<int>(p_pPayload->kind));

    const char* closing = nullptr;
    switch (p_pPayload->kind) {
    case 1:
        closing = "</telecodagemanuel";
        break;
    case 2:
        closing = "</apprentissage";
        break;
    case 3:
        closing = "</operationspecifique";
        break;
    default:
        return -1; // no element of this kind: nothing to read
    }
    if (m_iIndex >= LineCount()) return -1;

    if (p_pPayload->kind == 3) {
        DebugTrace("<operationspecifique>");
        std::string type;
        // Both attributes must be taken before the index leaves the opening line. m_iErreur is
        // tested after each extraction, since the next call reports through the same field.
        pStringTripperParams->ExtractParam(Line(), "type", type, " ");
        if (pStringTripperParams->m_iErreur) return -1;
        p_pPayload->operation_type = type;
        std::string fonction;
        // Cut at ">" and not at a blank, so the function may contain blanks; the attribute
        // therefore has to be the last one on the line.
        pStringTripperParams->ExtractParam(Line(), "fonction", fonction, ">");
        if (pStringTripperParams->m_iErreur) return -1;
        p_pPayload->param.text = fonction;
        ++m_iIndex;
        if (LoadParagraphs(p_pPayload->texts, p_ppDico) < 0) return -1;
        if (!Starts("<famille") || LoadFamille(&p_pPayload->calculo) < 1) return -1;
    } else {
        DebugTrace("! operationspecifique");
        ++m_iIndex;
        if (LoadParagraphs(p_pPayload->texts, p_ppDico) < 0) return -1;
        if (!Starts("<type")) {
            DebugTrace("ELSE <type");
            return -1;
        }
        DebugTrace("<type");
        if (LoadType(&p_pPayload->param) < 1) return -1;
        if (!Starts("<famille")) {
            DebugTrace("ELSE <famille");
            return -1;
        }
        DebugTrace("<famille");
        if (LoadFamille(&p_pPayload->calculo) < 1) return -1;
    }
    if (Starts("<testval")) {
        if (LoadTestValExecFunc(&p_pPayload->test) < 1) return -1;
        DebugTrace("TheTest.Is_Test = TRUE;");
        p_pPayload->has_test = 1;
    }

    // These closing tags do not depend on the DTD version, so CheckClosingByDtd is not used. The
    // trace lists all three tags, whichever one was expected.
    if (!Check(closing)) {
        DebugTrace("Pb check  : Balise </telecodagemanuel> </apprentissage> </operationspecifique>");
        return -1;
    }
    DebugTrace("Nom fonction : " + p_pPayload->param.text);
    DebugTrace("Famille : " + p_pPayload->calculo.Familly);
    for (int i = 0; i < p_pPayload->texts.GetItemsInContainer(); ++i) {
        DebugStream::acqFlux("Exec_Textual_Methods").Format("%s%d\n\n", "Id Texte : ", i);
        const std::string* texte = p_pPayload->texts[i];
        DebugTrace("Texte : " + (texte ? *texte : std::string()));
    }
    DebugTrace("OpSpecifique : " + p_pPayload->operation_type);
    ++m_iIndex;
    return 1;
}

// ---------------------------------------------------------------- context additions

int Exec_Textual_Methods::LoadAjoutContexte(Ajout_Contexte* p_pAjout, TDictionnaire** p_ppDico) {
    if (!Advance()) return -1;
    // Stays at 1 when no known child follows. An empty element is thus accepted, while an unknown
    // child, or a second one, is caught by the closing line test.
    int result = 1;
    if (Starts("<saisie")) {
        // The object is stored before it is read, so a failed reading leaves a partly filled one
        // in p_pAjout; callers have to rely on the result, not on the pointer.
        p_pAjout->saisie = std::make_unique<Saisie>();
        result = LoadSaisie(p_pAjout->saisie.get(), p_ppDico);
    } else if (Starts("<listemin")) {
        p_pAjout->liste_min = std::make_unique<SetTypeMin>();
        result = LoadListeMin(p_pAjout->liste_min.get(), p_ppDico);
    } else if (Starts("<charge")) {
        p_pAjout->charge = std::make_unique<Charge>();
        result = LoadCharge(p_pAjout->charge.get());
    } else if (Starts("<decharge")) {
        p_pAjout->decharge = 1;
        result = LoadDecharge();
    } else if (Starts("<listetype")) {
        p_pAjout->liste_type = std::make_unique<SetOfContexte_Items>();
        result = LoadListeType(p_pAjout->liste_type.get());
    }
    if (result <= 0) return -1;
    // One letter short of the element's name, so that its full closing line passes.
    if (!Check("</ajoutcontext")) return -1;
    ++m_iIndex;
    return 1;
}

int Exec_Textual_Methods::LoadSaisie(Saisie* p_pSaisie, TDictionnaire** p_ppDico) {
    if (m_iIndex >= LineCount()) return -1;
    int digits = 0;
    std::string imgImpl, imgPrec;
    // The settings are attributes of the opening line, hence no Advance() first. When they cannot
    // be read the entry is not refused: it falls back to 8 digits and empty imgimpl and imgprec.
    if (pStringTripperParams->GetNbChiffres(Line(), digits, imgImpl, imgPrec) == -1) {
        p_pSaisie->nbchiffres = 8;
        p_pSaisie->imgimpl.clear();
        p_pSaisie->imgprec.clear();
    } else {
        p_pSaisie->nbchiffres = digits;
        p_pSaisie->imgimpl = imgImpl;
        p_pSaisie->imgprec = imgPrec;
    }
    ++m_iIndex;
    p_pSaisie->prompt.clear();
    if (Starts("<par")) {
        ListString paragraphe;
        if (LoadParLines(paragraphe, p_ppDico) <= 0) return -1;
        // Only the first line of the paragraph becomes the prompt; further lines are read and
        // dropped.
        if (paragraphe.GetItemsInContainer() > 0 && paragraphe[0]) p_pSaisie->prompt = *paragraphe[0];
    }
    if (!Check("</saisie")) return -1;
    ++m_iIndex;
    return 1;
}

int Exec_Textual_Methods::LoadListeMin(SetTypeMin* p_pList, TDictionnaire** p_ppDico) {
    if (!Advance()) return -1;
    while (Starts("<eltmin")) {
        auto element = std::make_unique<EltTypeMin>();
        if (LoadEltMin(element.get(), p_ppDico) <= 0) return -1;
        // Until Add succeeds the unique_ptr still owns the element and deletes it on a refusal;
        // release() comes after, so that the list and the pointer never both own it.
        if (!p_pList->Add(element.get())) return -1;
        element.release();
    }
    if (!Check("</listemin")) return -1;
    ++m_iIndex;
    return 1;
}

int Exec_Textual_Methods::LoadEltMin(EltTypeMin* p_pElt, TDictionnaire** p_ppDico) {
    if (!Advance()) return -1;
    ListString paragraphe;
    if (LoadParLines(paragraphe, p_ppDico) <= 0) return -1;
    p_pElt->ListString::Append(paragraphe);
    // A faulty applicability is reported by its loader; the element stands or falls by its
    // closing line.
    ApplicLoader loader;
    // The loader walks the same block with an index of its own. It has to start from this reader's
    // position and hand its own back, or the closing test below would look at the line where the
    // paragraph ended.
    loader.SetIndex(m_iIndex);
    loader.Load(m_pBlock, p_pElt);
    m_iIndex = loader.GetIndex();
    if (!Check("</eltmin")) return -1;
    ++m_iIndex;
    return 1;
}

int Exec_Textual_Methods::LoadCharge(Charge* p_pCharge) {
    if (!Advance()) return -1;
    ApplicLoader loader;
    loader.SetIndex(m_iIndex);
    // As in LoadEltMin, the outcome of the applicability reading is not looked at here; only the
    // closing line decides.
    loader.Load(m_pBlock, p_pCharge);
    m_iIndex = loader.GetIndex();
    if (!Check("</charge")) return -1;
    ++m_iIndex;
    return 1;
}

// The index is not moved here: OneLine must leave it past the element, because LoadAjoutContexte
// tests its own closing line straight afterwards.
int Exec_Textual_Methods::LoadDecharge() { return OneLine("</decharge") ? 1 : -1; }

int Exec_Textual_Methods::LoadListeType(SetOfContexte_Items* p_pList) {
    if (!Advance()) return -1;
    // Both lists are required and in this order. Their opening lines are not tested, so the
    // position alone decides which category the items get.
    if (LoadTypeTourisme(p_pList) <= 0) return -1;
    if (LoadTypeUtilitaire(p_pList) <= 0) return -1;
    if (!Check("</listetype")) return -1;
    ++m_iIndex;
    return 1;
}

// Shared by both vehicle lists: reads items up to the closing tag given and stamps each with the
// category, 0 for "typetourisme" and 1 for "typeutilitaire". A list without items is accepted.
int Exec_Textual_Methods::LoadTypeItems(SetOfContexte_Items* p_pList, const char* end, int32_t p_iCategory) {
    // The list's opening line is not tested.
    if (!Advance()) return -1;
    while (!Starts(end)) {
        if (m_iIndex >= LineCount()) return -1;
        auto item = std::make_unique<Contexte_Items>();
        if (LoadContexteItem(item.get()) <= 0) return -1;
        item->category = p_iCategory;
        if (!p_pList->Add(item.get())) return -1;
        item.release();
    }
    if (!Check(end)) return -1;
    ++m_iIndex;
    return 1;
}

int Exec_Textual_Methods::LoadTypeTourisme(SetOfContexte_Items* p_pList) {
    return LoadTypeItems(p_pList, "</typetourisme", 0);
}

int Exec_Textual_Methods::LoadTypeUtilitaire(SetOfContexte_Items* p_pList) {
    return LoadTypeItems(p_pList, "</typeutilitaire", 1);
}

int Exec_Textual_Methods::LoadContexteItem(Contexte_Items* p_pItem) {
    if (m_iIndex >= LineCount()) return -1;
    if (!TagTextElement("</type", p_pItem->name)) return -1;
    ++m_iIndex;
    return 1;
}

// ---------------------------------------------------------------- country, HTML page

int Exec_Textual_Methods::LoadChoixPays(TCellContent* p_pContent) {
    DebugPrintf("Exec_Textual_Methods::LoadChoixPays\n");
    if (!Advance()) return -1;
    // The names are gathered aside first, so a faulty "<pays" leaves the cell's existing list and
    // flag untouched.
    std::vector<std::string> pays;
    while (!Starts("</choixpays")) {
        if (m_iIndex >= LineCount()) return -1;
        std::string nom;
        if (!TagTextElement("</pays", nom)) return -1;
        ++m_iIndex;
        DebugPrintf("%s, ", nom.c_str());
        pays.push_back(nom);
    }
    DebugPrintf("\n");
    p_pContent->ChoixPays = 1;
    // A later "<choixpays" replaces the list instead of adding to it. An element without names
    // still sets the flag, with an empty list.
    p_pContent->ListePays.Flush();
    for (const std::string& nom : pays)
        p_pContent->ListePays.Add(new std::string(nom));
    if (!Check("</choixpays")) return -1;
    ++m_iIndex;
    return 1;
}

int Exec_Textual_Methods::LoadHTMLFile(TCellContent* p_pContent) {
    DebugPrintf("Exec_Textual_Methods::LoadHTMLFile\n");
    if (m_iIndex >= LineCount()) return -1;
    std::string valeur;
    // All four attributes sit on the opening line, so they are read before the index moves on.
    pStringTripperParams->GetAttribute(Line(), "fichier", valeur);
    p_pContent->FichierHTML = std::make_unique<CHtmlFile>(valeur);
    CHtmlFile& page = *p_pContent->FichierHTML;
    pStringTripperParams->GetAttribute(Line(), "libelle", valeur);
    page.setLibelle(valeur);
    pStringTripperParams->GetAttribute(Line(), "titreecran", valeur);
    page.setTitreEcran(valeur);
    pStringTripperParams->GetAttribute(Line(), "sstitre", valeur);
    page.setSSTitre(valeur);
    ++m_iIndex;
    std::string texte;
    // The encoded text is optional; when it is absent the page receives an empty string.
    if (Starts("<encodedtext") && LoadEncodedText(texte) < 1) return -1;
    page.setTexteEncode(texte);
    page.debug();
    p_pContent->HtmlFile = 1;
    // A shortened tag: any closing line that begins with it passes. The page and its flag are
    // already set by then, so they remain in the cell even when this test fails.
    if (!Check("</htm")) return -1;
    ++m_iIndex;
    return 1;
}

int Exec_Textual_Methods::LoadEncodedText(std::string& p_sOut) {
    DebugPrintf("Exec_Textual_Methods::LoadEncodedText\n");
    if (m_iIndex >= LineCount()) return -1;
    if (!TagTextElement("</encodedtext", p_sOut)) return -1;
    ++m_iIndex;
    return 1;
}

// ---------------------------------------------------------------- system diagnosis

int Exec_Textual_Methods::LoadParagraphs(ListString& p_Text, TDictionnaire** p_ppDico) {
    // No paragraph at all is a success, which is why callers test for a negative result only.
    // Paragraphs read before a faulty one stay in p_Text.
    while (Starts("<par")) {
        ListString paragraphe;
        if (LoadParLines(paragraphe, p_ppDico) < 1) return -1;
        p_Text.Append(paragraphe);
    }
    return 1;
}

int Exec_Textual_Methods::LoadOpeningPar(ListString& p_Text, TDictionnaire** p_ppDico) {
    // Unlike LoadParagraphs, this requires a paragraph and takes exactly one; a second "<par" is
    // left in place and fails the caller's next test.
    if (!Advance() || !Starts("<par")) return -1;
    ListString paragraphe;
    if (LoadParLines(paragraphe, p_ppDico) <= 0) return -1;
    p_Text.Append(paragraphe);
    return 1;
}

int Exec_Textual_Methods::LoadZavuzev(LanceZAVUZEV* p_pPayload, TDictionnaire** p_ppDico) {
    if (LoadOpeningPar(p_pPayload->texte, p_ppDico) < 0) return -1;
    if (Starts("<famille")) {
        if (!TagTextElement("</famille", p_pPayload->famille)) return -1;
        ++m_iIndex;
    }
    // The name is wrapped one level deeper: "<fonction", then "<descr" with the text, then
    // "</fonction". Both this part and the family may be missing, but the family has to come
    // first.
    if (Starts("<fonction")) {
        ++m_iIndex;
        if (!Starts("<descr")) return -1;
        if (!TagTextElement("</descr", p_pPayload->fonction)) return -1;
        ++m_iIndex;
        if (!Check("</fonction")) return -1;
        ++m_iIndex;
    }
    if (!Check("</zavuzev")) return -1;
    ++m_iIndex;
    return 1;
}

int Exec_Textual_Methods::LoadEtatSymptome(EtatSymptomeZAVUZEV* p_pPayload, TDictionnaire** p_ppDico) {
    if (LoadOpeningPar(p_pPayload->texte, p_ppDico) < 0) return -1;
    // The type is mandatory here, whereas LoadZavuzev can do without its family and function.
    if (!Starts("<type")) return -1;
    if (!TagTextElement("</type", p_pPayload->type)) return -1;
    ++m_iIndex;
    if (!Check("</etatsymptome")) return -1;
    ++m_iIndex;
    return 1;
}

int Exec_Textual_Methods::LoadMesuAutonome(MesureAutonome* p_pPayload) {
    // The element must be empty, its closing line following the opening one directly; the text
    // shown comes from AddDefaultText and not from the cell.
    if (!Advance() || !Starts("</mesuautonome")) return -1;
    p_pPayload->AddDefaultText();
    ++m_iIndex;
    return 1;
}
