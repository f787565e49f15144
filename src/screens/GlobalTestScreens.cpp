// The global vehicle test of a diagnosis (request 16) and of the new-vehicle preparation
// (request 108): the screens prepare the forms, start them and answer their cards.
#include "screens/TEvMainWindow.h"

#include "base/DebugPrintf.h"
#include "cards/GlobalTestAnswers.h"
#include "cards/GlobalTestRequests.h"
#include "faults/CGlobalTestForm.h"
#include "faults/CGlobalTestPvnForm.h"
#include "forms/coding_dialog.h"
#include "forms/dialogs.h"
#include "forms/globaldata.h"
#include "phrases/phrases.h"
#include "runtime/text.h"
#include "winlib/textwindow.h"

#include <memory>

namespace {

constexpr long kPhraseCorproTitre = 125560;
constexpr long kPhraseCorproTexte = 125561;

// Uses a new expander for each call, so no text of an earlier sentence is left in front of this
// one.
std::string Sentence(long code) {
    CSentenceExpander expander;
    expander.setTextFormat(2);
    expander.concatCodeAndSymbol(code, '.', "THESAU");
    return expander.getText();
}

} // namespace

// Puts the results of a global test on a form and hands the user's choice back through the card.
// With m_load_elements set, the form loads its items here and then lets the user select; otherwise
// it reopens on the family in valeur_test. A card whose request is of another type is left as it
// is.
void TEvMainWindow::DisplayGlobalTest(IdCard* card) {
    DebugPrintf("TEvMainWindow::DisplayGlobalTest\n");
    auto* request = dynamic_cast<ParamTestGlobal*>(card->request);
    if (!request) return;
    DeleteMessageWindow();
    auto answer = std::make_unique<StatusTestGlobal>();
    // Carries the last choice over from an earlier answer on the card. It matters when items are
    // loaded; the other branch overwrites it with valeur_test.
    if (const auto* previous = AnswerAs<StatusTestGlobal>(card)) answer->item_choisi = previous->item_choisi;
    const int count = request->resultats.GetItemsInContainer();
    // Nothing to show, so no form is built: the answer is _NEXT on the loading pass and _PREV
    // otherwise.
    if (count == 0) {
        answer->hit_key = Key(request->m_load_elements ? Key::_NEXT : Key::_PREV);
        card->answer = std::move(answer);
        return;
    }
    std::string title, subtitle;
    GetScreenTitles(title, subtitle);
    if (!request->descripteurs.empty()) subtitle = request->descripteurs;
    if (!subtitle.empty()) subtitle[0] = rt::ToUpper(subtitle[0]);
    answer->hit_key = Key(Key::_UNDEFINED);
    const int display = request->m_load_elements ? 0 : 1;

    // Taken before the first box or form runs: the main window may be gone when one of them
    // returns, and then neither its members nor the card may be used.
    auto life = LifeToken();
    if (request->m_load_elements && ZORVANE_GlobalExternalData::gObj()->getContext()->GetNomInterne() == "K5") {
        for (int i = 0; i < count; ++i) {
            const ResultatTestGlobal* result = request->resultats[i];
            // Null entries are skipped. The text is searched anywhere in the family, and each
            // match shows its own box: three matching results give three boxes.
            if (!result || result->famille.find("CORPRO") == std::string::npos) continue;
            MessageBoxT2K(this, ZORVANE_GlobalExternalData::gObj()->getDataServer()->getToolTitle(), "", "",
                          Sentence(kPhraseCorproTitre), Sentence(kPhraseCorproTexte), 4, "", -1);
            if (!*life) return;
        }
    }

    DebugPrintf("TEvMainWindow::DisplayGlobalTest => iItemsCount = %d\n", count);
    // The form gets pointers into the answer and the request, so both must stay alive while it
    // runs. Moving the unique_ptr to the card later does not move the object they point to.
    auto* form =
        new CGlobalTestForm(this, request->familles_test, title, subtitle, &answer->derouler_descriptif_synoptique,
                            &answer->textes_fonction, display, &request->resultats, request->etat, &request->keys);
    auto formAlive = form->LifeToken();
    NouveauWinOverMainWin(form);
    form->Create();
    // Only results flagged `affiche` count for the bar: 6 of 10 give InitProgressBar(24, 6).
    int counted = 0;
    for (int i = 0; i < count; ++i)
        if (request->resultats[i] && request->resultats[i]->affiche) ++counted;
    form->InitProgressBar(4 * counted, counted);
    form->setStatus(answer.get());
    form->setIdentificationMoteur(request->moteur);
    form->setVehicule(&request->m_Car);
    form->setPrise16Voies(request->m_b16Voies);
    form->ShowWindow(SW_SHOW);
    form->refreshDisplay();
    if (request->m_load_elements) {
        DebugPrintf("pParam->m_load_elements == TRUE\n");
        form->runLoadItems();
    } else {
        DebugPrintf("pParam->m_load_elements == FALSE\n");
        answer->item_choisi = request->valeur_test;
        DebugPrintf("pStatus->item_choisi : %d\n", answer->item_choisi);
        form->setActiveFamily(answer->item_choisi);
        // Nothing is loaded in this branch, so the bar goes straight to the total it was set up
        // with.
        form->UpdateProgressBar(4 * counted);
    }
    if (!*life) return;
    // Waits only if the form survived and _PREV was not already recorded, which can happen during
    // loading. Selection is enabled only now, once the items are in.
    if (*formAlive && answer->hit_key.code != Key::_PREV) {
        DebugPrintf("pParam->getHitKey != _PREV\n");
        if (request->m_load_elements) form->enableSelection();
        form->waitMessage();
    }
    if (!*life) return;
    card->answer = std::move(answer);
}

// Same course as DisplayGlobalTest, but with no wait for the user after loading: the hit key is
// _VALID from the start.
void TEvMainWindow::DisplayGlobalTestPvn(IdCard* card) {
    DebugPrintf("TEvMainWindow::DisplayGlobalTestPvn\n");
    auto* request = dynamic_cast<ParamTestGlobalPVN*>(card->request);
    if (!request) return;
    DeleteMessageWindow();
    auto answer = std::make_unique<StatusTestGlobalPVN>();
    answer->hit_key = Key(Key::_VALID);
    auto* form = new CGlobalTestPvnForm(this, &request->resultats);
    const int count = request->resultats.GetItemsInContainer();
    auto life = LifeToken();
    NouveauWinOverMainWin(form);
    form->Create();
    // Counts all results here, without the `affiche` filter of the diagnosis form.
    form->InitProgressBar(count, count);
    form->setStatus(answer.get());
    form->setIdentificationMoteur(request->moteur);
    form->setPrise16Voies(request->m_b16Voies);
    form->setVehicule(&request->m_Car);
    form->ShowWindow(SW_SHOW);
    form->refreshDisplay();
    form->runLoadItems();
    if (!*life) return;
    DebugPrintf("Ajoute ECU au contexte : %s\n", answer->GetContexte().c_str());
    // Without a coding instance the context is not inserted, but the card still gets its answer.
    if (CApiIhmTlcdPVN* coding = CApiIhmTlcdPVN::GetInstance()) coding->insertContext(1, answer->GetContexte());
    card->answer = std::move(answer);
}
