// Country choice and HTML page cells: the screen asks, the technician's key moves on, back or to
// the root tree. The chosen country goes on the context and, named from the engine database,
// into the client history.
#include "cards/ScreenAnswers.h"
#include "cards/ScreenRequests.h"
#include "db/engine_db.h"
#include "engine/EngineSupport.h"
#include "engine/TreeManager.h"
#include "forms/globaldata.h"
#include "phrases/phrases.h"
#include "runtime/text.h"
#include "tree/CellContent.h"
#include "tree/Contexte.h"
#include "tree/Tree.h"

#include <string>

namespace {
// The code of a country text: the text from its fifth character on, in capitals; empty for a
// shorter text.
std::string CountryCode(const std::string& pays) { return pays.size() > 4 ? rt::Upper(pays.substr(4)) : ""; }

// The name of a country for the client history: its phrase in the engine database, expanded.
// An unknown country reads as phrase 0.
std::string CountryLabel(const std::string& pays) {
    std::string phrase;
    BdD_PaysPlt query;
    if (query.open("")) {
        query.getPaysDico(CountryCode(pays), phrase);
        query.close();
    }
    CSentenceExpander expander;
    expander.setTextFormat(2);
    expander.clearText();
    expander.concatCode(engine::ToInt(phrase), "THESAU");
    std::string label;
    expander >> label;
    return label;
}

// The key of an answer of these screens; an answer of another class has none.
} // namespace

// ---------------------------------------------------------------- common move

int Action_Do::BackMenuReturnCheck(List_IdCard* p_pList) {
    // A step back leaves its flag up; the menu test is made as for a forward move.
    const int pending = Tree::RetourArriere;
    Tree::RetourArriere = 0;
    const int reloaded = MenuReturnCheck(p_pList, 0);
    if (!reloaded) Tree::RetourArriere = pending;
    return reloaded;
}

// ---------------------------------------------------------------- builders

int Action_Do::Exec_TreatChoixPaysFirst(List_IdCard* p_pList, const StringArray& p_Pays) {
    ENGINE_SCOPE("Action_Do::Exec_TreatChoixPaysFirst");
    engine::DebugText("Action_Do::Exec_TreatChoixPaysFirst");
    if (!Current_Cell || !Current_Cell->Content || !Current_Cell->Content->ChoixPays) return -1;
    engine::AppendCard(p_pList, new ParamChoixPays(IdCard::_CHOIX_PAYS, p_Pays), IdCard::SCREEN);
    return 1;
}

int Action_Do::Exec_TreatChoixPaysSecond(List_IdCard* p_pList, const StringArray& p_Pays) {
    ENGINE_SCOPE("Action_Do::Exec_TreatChoixPaysSecond");
    engine::DebugText("Action_Do::Exec_TreatChoixPaysSecond");
    if (!Current_Cell || !Current_Cell->Content || !Current_Cell->Content->ChoixPays) return -1;
    engine::AppendCard(p_pList, new ParamChoixPays(IdCard::_CHOIX_PAYS, p_Pays), IdCard::SCREEN);
    // The country chosen before is asked again.
    if (Context) Context->PopPaysDescr();
    FacadeClientHistoric().Pop(1);
    return 1;
}

int Action_Do::Exec_TreatHTMLFileFirst(List_IdCard* p_pList, const CHtmlFile* p_pPage) {
    ENGINE_SCOPE("Action_Do::Exec_TreatHTMLFileFirst");
    engine::DebugText("Action_Do::Exec_TreatHTMLFileFirst");
    if (!Current_Cell || !Current_Cell->Content || !Current_Cell->Content->HtmlFile || !p_pPage) return -1;
    engine::AppendCard(p_pList, new ParamHTMLFile(IdCard::_HTML_FILE, *p_pPage), IdCard::SCREEN);
    p_pPage->debug();
    return 1;
}

int Action_Do::Exec_TreatHTMLFileSecond(List_IdCard* p_pList, const CHtmlFile* p_pPage) {
    ENGINE_SCOPE("Action_Do::Exec_TreatHTMLFileSecond");
    engine::DebugText("Action_Do::Exec_TreatHTMLFileSecond");
    if (!Current_Cell || !Current_Cell->Content || !Current_Cell->Content->HtmlFile || !p_pPage) return -1;
    engine::AppendCard(p_pList, new ParamHTMLFile(IdCard::_HTML_FILE, *p_pPage), IdCard::SCREEN);
    return 1;
}

// ---------------------------------------------------------------- reactions

int Action_React::EndKeyedAnswer(List_IdCard* p_pList, int p_iCode, int p_iKey) {
    if (p_iKey == Key::_PREV) {
        if (MoveBack()) BackMenuReturnCheck(p_pList);
    } else if (p_iKey == Key::_RESTART) {
        p_pList->Destroy_Given_Card(p_iCode, List_IdCard::_STATUS);
        PushRestartCard(p_pList);
        return 1;
    }
    // The screens answer with the keys above and VALID (and YES, NO for a page) only; any other
    // key asks again.
    p_pList->Destroy_Given_Card(p_iCode, List_IdCard::_STATUS);
    return 1;
}

int Action_React::React_To_ChoixPays(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_React::React_To_ChoixPays");
    const IdCard* card = p_pList->Get_Answered_Card(IdCard::_CHOIX_PAYS);
    if (!card) return 1;
    const int key = engine::KeyOf(*card);
    if (key == Key::_VALID) {
        const StatusChoixPays* answer = AnswerAs<StatusChoixPays>(*card);
        const std::string pays = answer ? answer->pays : std::string();
        if (Context) Context->PushPays(pays);
        FacadeClientHistoric().Push(1, CountryLabel(pays), 0);
        if (MoveNext("Not used")) MenuReturnCheck(p_pList, 0);
    }
    return EndKeyedAnswer(p_pList, IdCard::_CHOIX_PAYS, key);
}

int Action_React::React_To_HTMLFile(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_React::React_To_HTMLFile");
    const IdCard* card = p_pList->Get_Answered_Card(IdCard::_HTML_FILE);
    if (!card) return 1;
    const int key = engine::KeyOf(*card);
    if (key == Key::_VALID || key == Key::_YES || key == Key::_NO) {
        if (MoveNext("Not used")) MenuReturnCheck(p_pList, 0);
    }
    return EndKeyedAnswer(p_pList, IdCard::_HTML_FILE, key);
}
