// Context-addition, entry and measurement-launch cells: the serial-number entry, the choice of the
// vehicle type or of a type-approval variant, the descriptors loaded on or unloaded from the
// context, the independent measuring application and the list of stored measurements.
#include "base/Bounds.h"
#include "cards/ContexteItems.h"
#include "cards/ScreenAnswers.h"
#include "cards/ScreenRequests.h"
#include "cards/VehicleRequests.h"
#include "engine/EngineSupport.h"
#include "engine/TreeManager.h"
#include "forms/globaldata.h"
#include "phrases/phrases.h"
#include "runtime/text.h"
#include "tree/CellContent.h"
#include "tree/Contexte.h"
#include "tree/MesureAutonome.h"
#include "tree/Trace.h"
#include "tree/Tree.h"

#include <cstdint>
#include <memory>
#include <string>

namespace {
// Each builder looks at what the content of Current_Cell holds and appends a request card for the
// screen; the reaction to the answered card then changes Context or the cell's text lines,
// destroys the card and moves the engine. Loading and unloading descriptors needs no answer and
// acts on Context at once. The halves share only Current_Cell, Context and the card list, so a
// reaction counts on the cell that asked still being the current one. Text lines belong to the
// cell being left and are therefore written before MoveNext.
constexpr long PHRASE_SERIAL_LABEL = 14020;
constexpr long PHRASE_TYPE_LABEL = 45043;
constexpr long PHRASE_TYPE_MIN_1 = 46942;
constexpr long PHRASE_TYPE_MIN_2 = 46842;
constexpr long PHRASE_TYPE_MIN_TITLE = 50816;
constexpr int KEY_STORED_LIST_F5 = 11; // shown on F5 by the stored-measurement list

// Decides on which side of " = " the label stands when a display line is built; raw lines keep one
// order whatever the direction.
bool RightToLeft() { return LEXA_GlobalExternalData::gObj()->getBidi() != 0; }

// Appends an owned copy; a list that cannot grow drops it.
void AddOwned(StringArray& list, const std::string& text) {
    // Ownership passes to the list only when Add returns nonzero; until then the copy still
    // belongs to this function.
    auto* copy = new std::string(text);
    if (!list.Add(copy)) delete copy;
}

// The display and raw lines of the cell the engine stands on, when it has a content.
TCellContent* ContentOf(TreeCell* cell) { return cell ? cell->Content.get() : nullptr; }

// The label of the serial number: the phrase without its first "*", trimmed.
std::string SerialLabel() {
    std::string label = GetDicoPhrase(PHRASE_SERIAL_LABEL);
    const size_t star = label.find('*');
    // "Number *" gives "Number": the star goes first, then the blank it leaves behind. A phrase
    // without a star is returned as it is, not even trimmed.
    if (star != std::string::npos) {
        label.erase(star, 1);
        if (!label.empty()) label = rt::Trim(label);
    }
    return label;
}
} // namespace

// ---------------------------------------------------------------- builders

int Action_Do::Exec_TreatAjoutContexte(List_IdCard* p_pList) {
    // One cell may carry several additions, so the parts are tested one after the other and not as
    // alternatives: entry, type list, variant list, unload, load. The result is -1 only when the
    // cell has no addition at all, and then neither the card list nor Context has been touched.
    ENGINE_SCOPE("Action_Do::Exec_TreatAjoutContexte");
    TCellContent* content = ContentOf(Current_Cell);
    if (!content || content->AjoutContexte.IsNotEmpty() != 1) return -1;
    const Ajout_Contexte& ajout = content->AjoutContexte;

    if (const Saisie* saisie = ajout.saisie.get()) {
        auto* request = new ParamSaisie;
        request->input_type = saisie->nbchiffres;
        request->prompt = saisie->prompt;
        request->left_bitmap = saisie->imgimpl;
        request->right_bitmap = saisie->imgprec;
        engine::AppendCard(p_pList, request, IdCard::SCREEN);
    }
    if (const SetOfContexte_Items* types = ajout.liste_type.get()) {
        auto* request = new ParamContexteItems;
        request->items = *types;
        engine::AppendCard(p_pList, request, IdCard::SCREEN);
    }
    // Variants are not list items, so each is wrapped in one that carries its text. A null element
    // gets an empty text instead of being skipped: React_To_ContexteItemsMin uses the selected
    // index directly on liste_min, and a skipped element would shift the choices after it.
    if (const SetTypeMin* variants = ajout.liste_min.get()) {
        SetOfContexte_Items items;
        for (int i = 0; i < variants->GetItemsInContainer(); ++i) {
            const EltTypeMin* element = (*variants)[i];
            auto* item = new Contexte_Items(element ? element->GetText() : std::string());
            if (!items.Add(item)) delete item;
        }
        auto* request = new ParamContexteItems;
        request->items = items;
        // The first title joins phrases 46942 and 46842 with a blank; without a dictionary both
        // titles are a single blank, not an empty text.
        if (Dico) {
            request->text_2 = Dico->GetPhrase(PHRASE_TYPE_MIN_TITLE);
            request->text_1 = Dico->GetPhrase(PHRASE_TYPE_MIN_1) + " " + Dico->GetPhrase(PHRASE_TYPE_MIN_2);
        } else {
            request->text_1 = " ";
            request->text_2 = " ";
        }
        engine::AppendCard(p_pList, request, IdCard::SCREEN);
    }
    // The unload has to come before the load: a cell with both first pushes the unload, then puts
    // its new descriptors on. Only an unload without a load calls Usual_TreatFirst, and it does so
    // even when there is no Context to unload.
    if (ajout.decharge) {
        if (Context) Context->PushDecharge();
        if (!ajout.charge) Usual_TreatFirst(p_pList, 1, 1);
    }
    if (!ajout.charge) return 1;
    // An unload without a context is passed over, but a load needs somewhere to put its
    // descriptors, so the context is created on first need.
    if (!Context) Context = new Contexte;
    StringArray descrs(2, 0, 256);
    ajout.charge->GetFirstStrings(descrs);
    Context->PushCharge(descrs);
    return 1;
}

int Action_Do::Exec_Treat_MesureAutonomeFirst(List_IdCard* p_pList) {
    // m_bLance keeps the application from being started twice: a pass that finds it set goes to
    // Usual_TreatFirst instead. The vehicle's identity is refreshed on both paths, because it is
    // set before that test.
    ENGINE_SCOPE("Action_Do::Exec_Treat_MesureAutonomeFirst");
    TCellContent* content = ContentOf(Current_Cell);
    if (!content || !content->ExecDatas.MesuAutonome) return -1;
    MesureAutonome& measure = *content->ExecDatas.MesuAutonome;
    // LanceAppli takes no arguments, so the type and serial number must already be in the measure
    // when it is called. Without a context the measure keeps what it held. voies16 is there only
    // because GetTypeCommercial needs it.
    if (Context) {
        int32_t voies16 = 0;
        measure.SetTypeCommercial(Context->GetTypeCommercial(voies16));
        measure.SetSerialNumber(SerialNumber(Context->GetSerialNumber()));
    }
    if (measure.m_bLance) {
        Usual_TreatFirst(p_pList, 1, 1);
        return 1;
    }
    measure.LanceAppli();
    // Recorded before the move, so that walking back to this cell finds the launch already made.
    measure.m_bLance = 1;
    // The cell is passed at once: the application runs beside the diagnosis.
    if (MoveNext("Not used")) MenuReturnCheck(p_pList, 0);
    return 1;
}

int Action_Do::Exec_Treat_MesureAutonomeSecond(List_IdCard* p_pList) {
    // The later pass never launches anything. Any result of Usual_TreatFirst below 1 is turned
    // into -1, whereas the first pass ignores that result.
    ENGINE_SCOPE("Action_Do::Exec_Treat_MesureAutonomeSecond");
    TCellContent* content = ContentOf(Current_Cell);
    if (!content || !content->ExecDatas.MesuAutonome) return -1;
    return Usual_TreatFirst(p_pList, 1, 1) < 1 ? -1 : 1;
}

int Action_Do::Exec_TreatVisuMemoTEP(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_Do::Exec_TreatVisuMemoTEP");
    if (!ContentOf(Current_Cell)) return -1;
    auto* request = new ParamMemoTEP;
    // The casts give the braced list a single element type, which the range-based loop needs.
    for (int key : {int(Key::_PREV), KEY_STORED_LIST_F5, int(Key::_VALID), int(Key::_RESTART), int(Key::_PRINT)})
        request->keys.Add(key);
    engine::AppendCard(p_pList, request, IdCard::SCREEN);
    return 1;
}

// ---------------------------------------------------------------- reactions

int Action_React::React_To_Saisie(List_IdCard* p_pList) {
    // The number goes to three places: Context, the trace and the lines of the cell. Without an
    // answered card nothing changes and the result is still 1.
    ENGINE_SCOPE("Action_React::React_To_Saisie");
    const IdCard* card = p_pList->Get_Answered_Card(IdCard::_SAISIE);
    if (!card) return 1;
    if (!Context) Context = new Contexte;
    // An answer of another class counts as number 0, which is then pushed, traced and displayed
    // like an entered one.
    const StatusSaisie* answer = AnswerAs<StatusSaisie>(*card);
    const int32_t value = answer ? answer->numero : 0;
    Context->PushCommercialNum(SerialNumber(value));
    // Integers are written the same in every locale.
    const std::string text = std::to_string(value);
    TraceLine("$PH$61107$FES$10$TL$" + text);
    // From here on card and answer must be treated as gone; the rest works on value and text,
    // which are copies.
    p_pList->Destroy_Given_Card(IdCard::_SAISIE, List_IdCard::_STATUS);

    if (TCellContent* content = ContentOf(Current_Cell)) {
        const std::string label = SerialLabel();
        ListString& lines = content->Texte.Lines;
        // Number 1234 with the label "Serial" reads "Serial = 1234", or "1234 = Serial" from right
        // to left.
        AddOwned(lines, RightToLeft() ? text + " = " + label : label + " = " + text);
        // The raw line reads as the display line: the label's place holder emptied, then "= " and
        // the number, which the phrase's place holder would otherwise take before the label.
        lines.GetRawStrings().Add("$PH$14020$PR$$TL$= " + text);
    }
    if (MoveNext("Not used")) MenuReturnCheck(p_pList, 0);
    return 1;
}

int Action_React::React_To_ContexteItemsType(List_IdCard* p_pList) {
    // The new type is pushed first because the title further down reads it back from Context. An
    // answer without a selected item still closes the communication, renews the title and moves
    // on; only the context and history entries are left out.
    ENGINE_SCOPE("Action_React::React_To_ContexteItemsType");
    IdCard* card = p_pList->Get_Answered_Card(IdCard::_CONTEXTEITEM);
    if (!card) return 1;
    const bool rtl = RightToLeft();
    std::string display, raw;
    // Without a dictionary both lines start empty and end up holding the type name alone.
    if (Dico) {
        const std::string label = Dico->GetPhrase(PHRASE_TYPE_LABEL);
        display = rtl ? " = " + label : label + " = ";
        raw = "$PH$45043L$TL$=";
    }
    if (const StatusContexteItems* answer = AnswerAs<StatusContexteItems>(*card)) {
        // The selected item is owned here and freed at the end of the block; null means that
        // nothing was selected.
        if (std::unique_ptr<Contexte_Items> item{answer->items.GetSelectedItem()}) {
            if (Context) Context->PushCommercialType(item->name, answer->prise_16_voies);
            FacadeClientHistoric().Push(3, item->name, 0);
            // display already holds the separator: "Type = " followed by "X", or "X" put before "
            // = Type" from right to left.
            display = rtl ? item->name + display : display + item->name;
            raw += item->name;
        }
    }
    p_pList->Destroy_Given_Card(IdCard::_CONTEXTEITEM, List_IdCard::_STATUS);
    // The communication with the vehicle chosen before is closed.
    engine::AppendCard(p_pList, new ParamFermerVehicule, IdCard::COMMUNICATION);
    // The global test results are dropped together with the former vehicle, even when no item was
    // selected.
    if (Context) Context->SetResultatsTestGlobal(nullptr);

    auto* title = new ParamBigTitle;
    std::string type;
    if (Context) {
        int32_t voies16 = 0;
        type = Context->GetTypeCommercial(voies16);
        // The cast shows a negative stored number as a large positive one: -1 is written
        // 4294967295.
        title->chassis_number = std::to_string(static_cast<uint32_t>(Context->GetSerialNumber()));
    } else {
        title->chassis_number = "0";
    }
    title->min_type = type;
    engine::AppendCard(p_pList, title, IdCard::SCREEN);
    TraceLine("$PH$53956$FES$10$TL$" + type);

    if (TCellContent* content = ContentOf(Current_Cell)) {
        AddOwned(content->Texte.Lines, display);
        content->Texte.Lines.GetRawStrings().Add(raw);
    }
    if (MoveNext("Not used")) MenuReturnCheck(p_pList, 0);
    return 1;
}

int Action_React::React_To_ContexteItemsMin(List_IdCard* p_pList) {
    // Unlike the choice of the type, this reaction makes no move of its own: with or without a
    // card, chosen or not, it ends in Usual_TreatFirst.
    ENGINE_SCOPE("Action_React::React_To_ContexteItemsMin");
    if (const IdCard* card = p_pList->Get_Answered_Card(IdCard::_CONTEXTEITEM)) {
        const StatusContexteItems* answer = AnswerAs<StatusContexteItems>(*card);
        const TCellContent* content = ContentOf(Current_Cell);
        const SetTypeMin* variants = content ? content->AjoutContexte.liste_min.get() : nullptr;
        // Without a variant chosen nothing is pushed: the list is shown again.
        const int index = answer ? answer->items.GetSelectedIndex() : -1;
        // The index is a position in liste_min, kept the same as on the screen by the builder. An
        // answer of another class gives -1 and so pushes nothing.
        if (variants && index >= 0) {
            StringArray descrs(2, 0, 256);
            variants->GetApplicStrings(descrs, index);
            if (!Context) Context = new Contexte;
            Context->PushMineDescrs(descrs);
        }
        p_pList->Destroy_Given_Card(IdCard::_CONTEXTEITEM, List_IdCard::_STATUS);
    }
    Usual_TreatFirst(p_pList, 1, 1);
    return 1;
}

int Action_React::React_To_AffMemoTEP(List_IdCard* p_pList) {
    // Only PREV and RESTART have an effect here; VALID, PRINT and the F5 key merely use up the
    // card. The removal is asked for even when no answered card was found.
    ENGINE_SCOPE("Action_React::React_To_AffMemoTEP");
    if (const IdCard* card = p_pList->Get_Answered_Card(IdCard::_AFFMEMOTEP)) {
        const StatusMemoTEP* answer = AnswerAs<StatusMemoTEP>(*card);
        const int key = answer ? answer->hit_key.code : Key::_UNDEFINED;
        if (key == Key::_PREV) {
            TraceLine("$PH$61112");
            // The step back is tried only from a cell that belongs to a tree, and no menu check
            // follows it, unlike the forward moves above.
            if (Current_Cell && Current_Cell->Owner_Tree) MoveBack();
        } else if (key == Key::_RESTART) {
            PushRestartCard(p_pList);
        }
    }
    p_pList->Destroy_Given_Card(IdCard::_AFFMEMOTEP, List_IdCard::_STATUS);
    return 1;
}
