/*
 * Shows a fault journal as a list with a value zone below it, in one of two layouts, and writes it
 * to an XML file on F8. The base class holds what both share: the chosen line, the export file
 * name and the reactions to F7 and F8. Moving to another line updates the list's selection and
 * m_iItemChoisi together, then invalidates the zone, and the next paint reads that line's values
 * from the caller's tables. Those tables are kept as pointers, so they must live as long as the
 * window. In the second layout the list first translates the line into an event number, which
 * indexes the tables.
 */
#include "faults/TJDDWindow.h"

#include "base/LangConverter.h"
#include "faults/CJddListPhase2.h"
#include "forms/controls.h"
#include "forms/drawtext.h"
#include "forms/globaldata.h"
#include "phrases/font.h"
#include "phrases/phrases.h"
#include "runtime/debug.h"
#include "runtime/filename.h"
#include "runtime/paths.h"
#include "runtime/setup.h"
#include "win/winsys.h"
#include "winlib/textwindow.h"
#include "xml/XmlJddLogger48.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

// Stands wherever a value is missing: no line chosen, no table given or an index out of range.
constexpr const char* kAucun = "---";

CGDIDataServer* DataServer() { return ZORVANE_GlobalExternalData::gObj()->getDataServer(); }
int Size(int tag) { return DataServer()->getSize(tag); }
TColor Color(int tag) { return DataServer()->getTColor(tag); }
bool RightToLeft() { return LEXA_GlobalExternalData::gObj()->getBidi() != 0; }

// The list area: the client area less the insets, its upper three fifths.
TRect ListArea(const TRect& client) {
    TRect r(client.left + Size(29), client.top + Size(30), client.right - Size(29), client.bottom - Size(30));
    // An inner height of 500 pixels gives a list of 300; the value zone starts Size(11) below it.
    r.bottom = r.top + r.Height() * 3 / 5;
    return r;
}

// The value zone: below the list, with the same insets.
TRect ValueZone(const TRect& client, const TRect& list) {
    // Only the bottom of the list's rectangle is used, so the list area must be computed first,
    // but its width does not matter.
    return TRect(client.left + Size(29), list.bottom + Size(11), client.right - Size(29), client.bottom - Size(30));
}

TRect Row(int left, int right, int top, int row, int height = 20) {
    // Rows are 25 pixels apart and normally 20 high, which leaves 5 between them: row 2 covers top
    // + 50 to top + 70.
    return TRect(left, top + 25 * row, right, top + 25 * row + height);
}

// One line of text, vertically centred, 5 pixels inside its cell.
void DrawCellText(TDC& dc, const std::string& text, const TRect& cell, uint16_t layout, bool singleLine = true) {
    const TRect inside(cell.left + 5, cell.top, cell.right - 5, cell.bottom);
    int height = 0, lines = 0;
    // Windows centres text vertically only when it is a single line, so the two flags are added
    // together and a wrapped text gets neither.
    const uint16_t format = singleLine ? static_cast<uint16_t>(layout | DT_VCENTER | DT_SINGLELINE) : layout;
    DrawTextInRect(dc, text, inside, 0, format, height, lines, RightToLeft() ? 1 : 0);
}

void DrawLabel(TDC& dc, const std::string& text, const TRect& cell, bool singleLine = true) {
    const auto* lexa = LEXA_GlobalExternalData::gObj();
    DrawCellText(dc, text, cell, singleLine ? lexa->getFormatTexteMonoLigne() : lexa->getFormatTexte(), singleLine);
}

// A value cell is filled before its text, so that a new value replaces the old.
void DrawValue(TDC& dc, const std::string& text, const TRect& cell) {
    dc.FillRect(cell, TBrush(Color(12)));
    DrawCellText(dc, text, cell, LEXA_GlobalExternalData::gObj()->getFormatValeurMonoLigne());
}

void PrepareText(TDC& dc) {
    // The transparent mode lets the fill of the panel or cell show behind the letters.
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(Color(4));
    dc.SelectObject(FontManager::GetNormal(0));
}

// A panel of the zone: a rounded rectangle without border.
void DrawPanel(TDC& dc, const TRect& panel) {
    dc.SelectObject(TPen(Color(12), 0, PS_NULL));
    dc.SelectObject(TBrush(Color(12)));
    const int corner = Size(28);
    dc.RoundRect(panel, TPoint(corner, corner));
    // Puts back only the pen and the brush, so the borderless pen does not stay selected for what
    // is drawn next.
    dc.RestorePen();
    dc.RestoreBrush();
}

// The code page follows the character set of the current font; both exports start their logger
// with it.
int ExportCodePage() { return LangConverter::getCodePage(Tesk2000Font::GetCharSet()); }

} // namespace

// Builds folder\YYYYMMDD_HHMM_type_VIN_JDD.xml. The base window calls this once, in its
// constructor, so the time in the name is that of the opening, and repeated exports from one
// window go to the same name.
std::string JDD_NomFichierExport() {
    std::string dossier;
    LoadSetupPath("PathXmlJdd=", "C:", dossier);
    // Trailing separators are dropped because one is added before the name: "C:\" becomes "C:" and
    // then "C:\" followed by the name.
    while (!dossier.empty() && (dossier.back() == '\\' || dossier.back() == '/'))
        dossier.pop_back();
    const std::time_t now = rt::WallTime();
    std::tm local{};
    // localtime returns a pointer to a shared buffer, so its content is copied at once. If it
    // fails, the zeroed structure is used and the date reads 19000100.
    if (const std::tm* t = std::localtime(&now)) local = *t;
    char date[32];
    std::snprintf(date, sizeof date, "%d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    char heure[16];
    std::snprintf(heure, sizeof heure, "%02d%02d", local.tm_hour, local.tm_min);
    const CContext* context = ZORVANE_GlobalExternalData::gObj()->getContext();
    std::string nom = std::string(date) + "_" + heure;
    // An empty type or VIN is skipped together with its underscore. Each part goes through
    // FileNamePart on its own, before the folder and its separators are added.
    for (const std::string& partie : {context->GetVehicleType(), context->GetVIN()})
        if (!partie.empty()) nom += "_" + rt::FileNamePart(partie);
    // Named to the minute: a second export of the same minute takes a counter.
    return rt::FreeFileName(dossier + "\\" + nom + "_JDD" + ".xml");
}

namespace {
// The mileage of a shown value ("Kilométrage : 42000 km"): its number; a value without one
// ("---") as it is shown.
std::string KilometrageExporte(const std::string& shown) {
    const size_t first = shown.find_first_of("0123456789");
    if (first == std::string::npos) return shown;
    // When the text ends with the number there is no character after it, and everything from the
    // first digit is taken.
    const size_t last = shown.find_first_not_of("0123456789", first);
    return shown.substr(first, last == std::string::npos ? std::string::npos : last - first);
}

bool AvecKilometrage(const std::string* values, int line) {
    // A missing table counts as a line without mileage.
    return values && values[line].find_first_of("0123456789") != std::string::npos;
}

// Tells the technician, under the journal's name, where the journal was written or that it could
// not be: the file as it is found on the disk, not the setup's text of its folder.
void AnnoncerExport(TT2KWindow& window, bool ecrit, const std::string& fichier) {
    // The French texts serve when the phrase dictionary returns nothing for the number.
    std::string message = GetDicoPhrase(ecrit ? 998120 : 998121);
    if (message.empty())
        message = ecrit ? "Le journal des défauts est enregistré dans le fichier *"
                        : "Le journal des défauts n'a pas pu être enregistré dans le fichier *";
    // The star marks the place of the file name. A phrase without one is shown as it is, without
    // the name.
    const size_t etoile = message.find('*');
    if (etoile != std::string::npos) message.replace(etoile, 1, rt::RealPath(fichier));
    MessageBoxT2K(&window, strip_etoiles_and_capitalize(103111), "", "", message + ".", "", 5, "", -1);
}
} // namespace

// --- What both layouts share ---

TJDDWindowBase::TJDDWindowBase(TWindow* parent, const std::string& title, const std::string& subtitle,
                               const std::string& value0, const std::string& value1, int lineCount)
    : TT2KWindow(parent, title, subtitle), m_sValeur0(value0), m_sValeur1(value1),
      m_sFichierExport(JDD_NomFichierExport()), m_nbLignes(lineCount) {}

bool TJDDWindowBase::Find(TEventInfo& info) { return TT2KWindow::Find(info); }

// An empty journal gives -1 whatever m_iItemChoisi holds; the arrow keys and the value display
// rely on that to do nothing or to show "---".
int TJDDWindowBase::GetItemChoisi() const { return m_nbLignes <= 0 ? -1 : m_iItemChoisi; }

void TJDDWindowBase::RedessinerValeurs() {
    // Before the window has a handle there is nothing to repaint. The background need not be
    // erased, since the paint fills the panels and value cells again.
    if (GetHandle()) InvalidateRect(m_rZone, false);
}

void TJDDWindowBase::ToucheFonctionEvent(int key) {
    switch (key) {
    case VK_F7: {
        // The token must be taken before the confirmation: the window may be gone when it returns,
        // and then getKey must not be called.
        auto life = LifeToken();
        const int confirme = confirmGetBack();
        // Not confirmed: the key is dropped.
        if (*life && !confirme) getKey();
        return;
    }
    case VK_F8:
        // An empty journal is not exported, so neither layout's Exporter is reached from here
        // without lines.
        if (m_nbLignes > 0) Exporter();
        return;
    default:
        return;
    }
}

// --- Journals of the first layout ---

TJDDWindow::TJDDWindow(TWindow* parent, const std::string& title, const std::string& subtitle,
                       const std::string* labels, const std::string& value0, const std::string& value1, int lineCount,
                       const std::string* lineTexts, const std::string* row2Values, const std::string* row3Values,
                       const std::string* row4Values)
    : TJDDWindowBase(parent, title, subtitle, value0, value1, lineCount), m_tabTextes(lineTexts),
      m_tabValeurs2(row2Values), m_tabValeurs3(row3Values), m_tabValeurs4(row4Values) {
    // The labels are copied into the window, unlike the line tables, so the caller's label array
    // is needed only during construction.
    for (int i = 0; i < kNbLibelles; ++i)
        if (labels) m_sLibelles[i] = labels[i];
    const TRect client = getClientArea();
    m_rListe = ListArea(client);
    m_rZone = ValueZone(client, m_rListe);
    // Labels and values each take about half of the zone and change sides in right-to-left
    // languages. The right-hand column stops Size(28) before the zone's edge, the same size
    // DrawPanel uses for its rounded corners.
    const int middle = (m_rZone.left + m_rZone.right) / 2;
    const int right = m_rZone.right - Size(28);
    for (int i = 0; i < kNbLibelles; ++i) {
        if (RightToLeft()) {
            m_rLibelles[i] = Row(middle, right, m_rZone.top, i);
            m_rValeurs[i] = Row(m_rZone.left, middle, m_rZone.top, i);
        } else {
            m_rLibelles[i] = Row(m_rZone.left, middle, m_rZone.top, i);
            m_rValeurs[i] = Row(middle, right, m_rZone.top, i);
        }
    }
    // The list takes its place from m_rListe, so the rectangles must be set before this line. Its
    // window is created later, in SetupWindow.
    m_pList = new TT2KListBox(this, kListId, m_rListe.left, m_rListe.top, m_rListe.Width(), m_rListe.Height());
    affichageRestart(__FILE__, __LINE__, 1, 0);
    affichagePrev(1);
    // Function keys count from 0, so 5 is F6 and 7 is F8, the export. Both are put up only when
    // there is at least one line.
    if (m_nbLignes >= 1) {
        setFKey(5, 29, 1);
        setFKey(7, 24, 1);
    }
}

// If the list was removed earlier, ChildRemoved has set the pointer to null and the delete does
// nothing.
TJDDWindow::~TJDDWindow() { delete m_pList; }

void TJDDWindow::ChildRemoved(TWindow* child) {
    // Forgets a list that goes before the window, so that the null tests elsewhere hold and the
    // destructor does not delete it a second time.
    if (child == m_pList) m_pList = nullptr;
    TJDDWindowBase::ChildRemoved(child);
}

void TJDDWindow::SetupWindow() {
    TJDDWindowBase::SetupWindow();
    if (!m_pList) return;
    if (!m_pList->GetHandle()) m_pList->Create();
    // Lines are added only to an empty list, so running the setup again does not double them.
    if (m_tabTextes && m_pList->GetCount() == 0) {
        for (int i = 0; i < m_nbLignes; ++i)
            m_pList->AddString(m_tabTextes[i]);
    }
    // Clamping needs at least one line, or the upper bound would be -1. With three lines, a choice
    // of 7 becomes 2.
    if (m_nbLignes > 0) m_iItemChoisi = std::clamp(m_iItemChoisi, 0, m_nbLignes - 1);
    m_pList->SetSelIndex(m_iItemChoisi);
    m_pList->ShowWindow(SW_SHOW);
    m_pList->SetSelIndex(m_iItemChoisi);
}

// The line is not checked here. One outside the journal is caught by UpdateValeursDefaut, which
// then shows "---" in the three fault rows.
void TJDDWindow::ChangeItemChoisi(int line) {
    m_iItemChoisi = line;
    if (m_pList) m_pList->SetSelIndex(line);
    RedessinerValeurs();
}

void TJDDWindow::FlecheHauteDownEvent(int) {
    if (GetItemChoisi() < 0 || !m_pList) return;
    // The move starts from the list's own selection rather than from m_iItemChoisi, so the two
    // agree again after it. On the first line nothing moves and the values are only redrawn.
    const int selected = m_pList->GetSelIndex();
    if (selected > 0) {
        m_pList->SetSelIndex(selected - 1);
        m_iItemChoisi = selected - 1;
    }
    RedessinerValeurs();
}

void TJDDWindow::FlecheBasseDownEvent(int) {
    if (GetItemChoisi() < 0 || !m_pList) return;
    const int selected = m_pList->GetSelIndex();
    if (selected < m_pList->GetCount() - 1) {
        m_pList->SetSelIndex(selected + 1);
        m_iItemChoisi = selected + 1;
    }
    RedessinerValeurs();
}

void TJDDWindow::PaintZonePrincipale(TDC& dc) {
    TJDDWindowBase::PaintZonePrincipale(dc);
    // The panel must come first, as its fill would cover any text drawn before it.
    DrawPanel(dc, m_rZone);
    PrepareText(dc);
    for (int i = 0; i < kNbLibelles; ++i)
        DrawLabel(dc, m_sLibelles[i], m_rLibelles[i]);
    // The first two rows concern the whole journal and stay the same whichever line is chosen;
    // UpdateValeursDefaut draws the three that follow the chosen line.
    DrawValue(dc, m_sValeur0, m_rValeurs[0]);
    DrawValue(dc, m_sValeur1, m_rValeurs[1]);
    UpdateValeursDefaut(dc);
    dc.RestoreObjects();
}

void TJDDWindow::UpdateValeursDefaut(TDC& dc) {
    PrepareText(dc);
    const int line = GetItemChoisi();
    // The upper bound is tested too, because the tables are read at this index and their size is
    // not known here.
    const bool chosen = line >= 0 && line < m_nbLignes;
    const std::string* columns[3] = {m_tabValeurs2, m_tabValeurs3, m_tabValeurs4};
    for (int c = 0; c < 3; ++c) {
        const std::string text = chosen && columns[c] ? columns[c][line] : std::string(kAucun);
        // The three tables go to rows 2, 3 and 4, below the two journal values.
        DrawValue(dc, text, m_rValeurs[2 + c]);
    }
}

void TJDDWindow::Exporter() {
    // The logger is one shared instance: it is created, initialised, filled, written and destroyed
    // in that order. There is no return in between, so it is destroyed on failure as well.
    XmlJddLogger48* logger = XmlJddLogger48::createInstance();
    logger->init(ExportCodePage());
    // Each event of each line, as the screen shows it: its appearance ("0") with the mileage at
    // appearance, then its disappearance ("1") with the mileage at disappearance, beside its label.
    const auto kilometrage = [](const std::string* values, int line) {
        return values ? KilometrageExporte(values[line]) : std::string(kAucun);
    };
    for (int i = 0; i < m_nbLignes && m_tabTextes; ++i) {
        // When both tables are given, an entry of 0 or more says that the event took place.
        // Otherwise the shown mileage decides: a text with a digit in it means that the event is
        // known.
        const bool connus = m_tabApparitions && m_tabDisparitions;
        const bool disparition = connus ? m_tabDisparitions[i] >= 0 : AvecKilometrage(m_tabValeurs3, i);
        // Without the two tables, a line with no mileage at all still yields one appearance, with
        // "---". A line with "---" in row 2 and "Kilométrage : 42000 km" in row 3 yields only a
        // disappearance at 42000. With the tables, a line negative in both yields nothing.
        const bool apparition = connus ? m_tabApparitions[i] >= 0 : AvecKilometrage(m_tabValeurs2, i) || !disparition;
        if (apparition) logger->push("0", kilometrage(m_tabValeurs2, i), m_tabTextes[i]);
        if (disparition) logger->push("1", kilometrage(m_tabValeurs3, i), m_tabTextes[i]);
    }
    // Only a return of 1 counts as written; any other result is traced and announced to the
    // technician as a failure.
    const bool ecrit = logger->toXml(m_sFichierExport) == 1;
    if (!ecrit)
        DebugStream::acqFlux("TJDDWindow") << "TJDDWindow : export impossible vers " << m_sFichierExport << "\n";
    XmlJddLogger48::destroyInstance();
    AnnoncerExport(*this, ecrit, m_sFichierExport);
}

// --- Journals of the second layout ---

TJDDWindowPhase2::TJDDWindowPhase2(TWindow* parent, const std::string& title, const std::string& subtitle,
                                   const std::string& l0, const std::string& l1, const std::string&, const std::string&,
                                   const std::string& l4, const std::string& value0, const std::string& value1,
                                   int lineCount, const std::string* eventTexts, const uint32_t* eventKm,
                                   const std::string* eventStates, const std::string& l5, const std::string& l6,
                                   int nbTotalEv, const int32_t* nbApparitions, const int32_t* nbDisparitions,
                                   const uint32_t* kmMin, const uint32_t* kmMax, const int32_t* appAssoc,
                                   const int32_t* dispAssoc, const std::string& l7, const std::string& l8,
                                   const std::string& l9, const std::string& l10, const std::string& l2,
                                   const std::string& l3, const int32_t* apparition, const int32_t* visible)
    : TJDDWindowBase(parent, title, subtitle, value0, value1, lineCount), m_tabTextes(eventTexts), m_tabKm(eventKm),
      m_tabEtats(eventStates), m_tabNbApparitions(nbApparitions), m_tabNbDisparitions(nbDisparitions),
      m_tabKmMin(kmMin), m_tabKmMax(kmMax), m_tabAppAssoc(appAssoc), m_tabDispAssoc(dispAssoc),
      m_nbTotalEv(std::max(nbTotalEv, 0)), m_tabApparition(apparition), m_tabVisible(visible) {
    // The labels do not arrive in numeric order: l2 and l3 come after l10 in the parameter list.
    // Check a change here against the callers' argument order, as the compiler cannot tell one
    // string from another.
    m_sL[0] = l0;
    m_sL[1] = l1;
    m_sL[2] = l2;
    m_sL[3] = l3;
    m_sL[4] = l4;
    m_sL[5] = l5;
    m_sL[6] = l6;
    m_sL[7] = l7;
    m_sL[8] = l8;
    m_sL[9] = l9;
    m_sL[10] = l10;

    const TRect client = getClientArea();
    m_rListe = ListArea(client);
    // The list is narrowed on its right, while the zone below is computed from the full list area
    // and then narrowed by Size(31) alone.
    m_rListe.right -= Size(31) + Size(28);
    m_rZone = ValueZone(client, ListArea(client));
    m_rZone.right -= Size(31);
    m_rZone.bottom += 2;
    // This is half of the right edge's coordinate, not the centre of the zone. For a zone from 20
    // to 780, the left panel covers 20 to 390 and the right one 393 to 780, with 3 pixels between
    // them.
    const int split = m_rZone.right / 2;
    m_rGauche = TRect(m_rZone.left, m_rZone.top, split, m_rZone.bottom);
    m_rDroite = TRect(split + 3, m_rZone.top, m_rZone.right, m_rZone.bottom);

    const bool rtl = RightToLeft();
    {
        const TRect& p = m_rGauche;
        const int mid = (p.left + p.right) / 2;
        for (int i = 0; i < kNbLignesGauche; ++i) {
            // The last row is 30 pixels high instead of 20, to give room for a text on more than
            // one line.
            const int height = i == kNbLignesGauche - 1 ? 30 : 20;
            if (rtl) {
                m_rLibGauche[i] = Row(mid - 80, p.right, p.top, i, height);
                m_rValGauche[i] = Row(p.left, mid - 80, p.top, i, height);
            } else {
                // The label cell ends 10 pixels after the value cell begins. The paint draws each
                // value after its label, so the value's fill prevails there. For a panel from 20
                // to 390, labels cover 20 to 265 and values 255 to 390.
                m_rLibGauche[i] = Row(p.left, mid + 60, p.top, i, height);
                m_rValGauche[i] = Row(mid + 50, p.right, p.top, i, height);
            }
        }
    }
    {
        const TRect& p = m_rDroite;
        const int mid = (p.left + p.right) / 2;
        const int end = p.right - Size(28);
        const int h = (p.right - mid) / 2;
        for (int i = 0; i < kNbLignesDroite; ++i) {
            if (rtl) {
                // From right to left come the labels, the appearance column and the disappearance
                // column, each starting where the next one ends, so these three cells do not
                // overlap.
                m_rLibDroite[i] = Row(mid - 60, end, p.top, i);
                m_rAppDroite[i] = Row(mid - h - 25, mid - 60, p.top, i);
                m_rDispDroite[i] = Row(p.left, mid - h - 25, p.top, i);
            } else {
                // The two value columns share what the labels leave, wide enough for their headings'
                // longest word.
                const int start = mid - 30;
                // For a panel from 393 to 780 and a Size(28) of 20, the columns run from 556 to
                // 658 and from 658 to 760. The labels reach 636, under the first column, which is
                // drawn after them.
                const int half = (start + end) / 2;
                m_rLibDroite[i] = Row(p.left, mid + 50, p.top, i);
                m_rAppDroite[i] = Row(start, half, p.top, i);
                m_rDispDroite[i] = Row(half, end, p.top, i);
            }
        }
    }

    // The list receives all the events with the two tables that go with them, and its lines are
    // not event numbers. Code that needs an event must go through TranslateIndex.
    m_pList = new CJddListPhase2(this, kListId, m_rListe.left, m_rListe.top, m_rListe.Width(), m_rListe.Height() + 30,
                                 m_tabTextes, m_tabApparition, m_tabVisible, m_nbTotalEv);
    affichageRestart(__FILE__, __LINE__, 1, 0);
    affichagePrev(1);
    if (m_nbLignes > 0) {
        setFKey(5, 29, 1);
        affichageValid(1);
    }
    // Positions 2, 3 and 4 are F3, F4 and F5; like F8 they do not depend on the number of lines.
    setFKey(2, 10, 1);
    setFKey(3, 11, 1);
    setFKey(4, 12, 1);
    setFKey(7, 24, 1);
}

TJDDWindowPhase2::~TJDDWindowPhase2() { delete m_pList; }

void TJDDWindowPhase2::ChildRemoved(TWindow* child) {
    if (child == m_pList) m_pList = nullptr;
    TJDDWindowBase::ChildRemoved(child);
}

void TJDDWindowPhase2::SetupWindow() {
    TJDDWindowBase::SetupWindow();
    if (!m_pList) return;
    if (!m_pList->GetHandle()) m_pList->Create();
    // The bound is the list's own count, not m_nbLignes, because the list decides which events
    // have a line.
    const int count = m_pList->GetCount();
    if (count > 0) m_iItemChoisi = std::clamp(m_iItemChoisi, 0, count - 1);
    m_pList->SetSelIndex(m_iItemChoisi);
    m_pList->ShowWindow(SW_SHOW);
    m_pList->SetSelIndex(m_iItemChoisi);
}

void TJDDWindowPhase2::ChangeItemChoisi(int line) {
    m_iItemChoisi = line;
    if (m_pList) m_pList->SetSelIndex(line);
    RedessinerValeurs();
}

int TJDDWindowPhase2::EvenementChoisi() const {
    const int line = GetItemChoisi();
    if (line < 0 || !m_pList) return -1;
    const int event = m_pList->TranslateIndex(line);
    return event >= 0 && event < m_nbTotalEv ? event : -1;
}

void TJDDWindowPhase2::FlecheHauteDownEvent(int) {
    if (GetItemChoisi() < 0 || !m_pList) return;
    const int selected = m_pList->GetSelIndex();
    if (selected > 0) {
        // The message lets the list handle the key itself, and that may end the window or remove
        // the list, hence both tests before either is used again.
        auto life = LifeToken();
        m_pList->SendMessageA(WM_KEYDOWN, VK_UP, 0);
        if (!*life || !m_pList) return;
        // Sets the line from the index read before the message, so the selection moves by exactly
        // one whether or not the list has already moved it: from 5 it ends on 4 either way.
        m_pList->SetSelIndex(selected - 1);
        m_iItemChoisi = selected - 1;
    }
    RedessinerValeurs();
}

void TJDDWindowPhase2::FlecheBasseDownEvent(int) {
    if (GetItemChoisi() < 0 || !m_pList) return;
    const int selected = m_pList->GetSelIndex();
    if (selected < m_pList->GetCount() - 1) {
        auto life = LifeToken();
        m_pList->SendMessageA(WM_KEYDOWN, VK_DOWN, 0);
        if (!*life || !m_pList) return;
        // As for the up arrow, the target comes from the index read before the message, which
        // prevents a double step.
        m_pList->SetSelIndex(selected + 1);
        m_iItemChoisi = selected + 1;
    }
    RedessinerValeurs();
}

void TJDDWindowPhase2::PaintZonePrincipale(TDC& dc) {
    TJDDWindowBase::PaintZonePrincipale(dc);
    DrawPanel(dc, m_rGauche);
    DrawPanel(dc, m_rDroite);
    PrepareText(dc);

    // Left panel: the sort, the total mileage, the event count and the full flag.
    dc.SelectObject(FontManager::GetNormal(1));
    DrawLabel(dc, m_sL[5], m_rLibGauche[0]);
    dc.SelectObject(FontManager::GetNormal(0));
    DrawLabel(dc, m_sL[0], m_rLibGauche[2]);
    DrawValue(dc, m_sValeur0, m_rValGauche[2]);
    // The shift of 10 pixels is made on copies. Moving the stored rectangles would push the row
    // further up at each paint.
    TRect label3 = m_rLibGauche[3], value3 = m_rValGauche[3];
    label3.top -= 10;
    value3.top -= 10;
    DrawLabel(dc, m_sL[6], label3);
    DrawValue(dc, std::to_string(m_nbTotalEv), value3);
    // This label may wrap, so it is drawn without the single-line format, in the row below the
    // event count.
    DrawLabel(dc, m_sL[1], m_rLibGauche[4], false);
    DrawValue(dc, m_sValeur1, m_rValGauche[4]);

    // Right panel: its heading, the column headings and the labels of the values.
    dc.SelectObject(FontManager::GetNormal(1));
    DrawLabel(dc, m_sL[4], m_rLibDroite[0]);
    dc.SelectObject(FontManager::GetNormal(0));
    // The columns' headings take the two rows above the values, on two lines when one is too short.
    for (const auto& [heading, column] : {std::pair{&m_sL[2], m_rAppDroite}, std::pair{&m_sL[3], m_rDispDroite}}) {
        // Joins rows 1 and 2 of the column into one cell, from 25 to 70 pixels below the panel's
        // top, 45 high.
        const TRect cell(column[1].left, column[1].top, column[2].right, column[2].bottom);
        DrawLabel(dc, *heading, cell, false);
    }
    // Labels 7 to 10 go to rows 3 to 6. UpdateValeursDefaut writes its values on the same rows, so
    // the two must change together.
    for (int i = 0; i < 4; ++i)
        DrawLabel(dc, m_sL[7 + i], m_rLibDroite[3 + i]);
    UpdateValeursDefaut(dc);
    dc.RestoreObjects();
}

void TJDDWindowPhase2::UpdateValeursDefaut(TDC& dc) {
    PrepareText(dc);
    const int e = EvenementChoisi();
    // The constructor raises a negative event count to 0, and then no index is valid and every
    // value shows "---".
    const auto valid = [this](int index) { return index >= 0 && index < m_nbTotalEv; };
    const auto km = [&](const uint32_t* table, int index) {
        return valid(index) && table ? std::to_string(table[index]) : std::string(kAucun);
    };
    const auto count = [&](const int32_t* table, int index) {
        return valid(index) && table ? std::to_string(table[index]) : std::string(kAucun);
    };
    // Each column reads the tables at its own event: if event 4 has 3 as its appearance and 4 as
    // its disappearance, the first column reads index 3 and the second index 4. A missing partner
    // is -1 and shows "---".
    const int a = valid(e) && m_tabAppAssoc ? m_tabAppAssoc[e] : -1;
    const int d = valid(e) && m_tabDispAssoc ? m_tabDispAssoc[e] : -1;
    // The state belongs to the chosen event itself, so it is read at e and not at its associated
    // events.
    DrawValue(dc, valid(e) && m_tabEtats ? m_tabEtats[e] : std::string(kAucun), m_rAppDroite[0]);
    DrawValue(dc, km(m_tabKm, a), m_rAppDroite[3]);
    DrawValue(dc, km(m_tabKm, d), m_rDispDroite[3]);
    DrawValue(dc, count(m_tabNbApparitions, a), m_rAppDroite[4]);
    DrawValue(dc, count(m_tabNbDisparitions, d), m_rDispDroite[4]);
    DrawValue(dc, km(m_tabKmMin, a), m_rAppDroite[5]);
    DrawValue(dc, km(m_tabKmMin, d), m_rDispDroite[5]);
    DrawValue(dc, km(m_tabKmMax, a), m_rAppDroite[6]);
    DrawValue(dc, km(m_tabKmMax, d), m_rDispDroite[6]);
}

void TJDDWindowPhase2::Exporter() {
    // This return comes before the logger is created, so nothing is left to destroy.
    if (!m_pList || !m_tabTextes) return;
    XmlJddLogger48* logger = XmlJddLogger48::createInstance();
    logger->init(ExportCodePage());
    // Goes through the list's lines and not the event tables, so the file holds the events the
    // list shows, in the order shown.
    for (int row = 0; row < m_pList->GetCount(); ++row) {
        const int e = m_pList->TranslateIndex(row);
        if (e < 0 || e >= m_nbTotalEv) continue;
        // An event that is its own associated appearance is written as an appearance, "0". Any
        // other is written as a disappearance, "1", and so is every event when the table is
        // missing.
        const std::string status = m_tabAppAssoc && m_tabAppAssoc[e] == e ? "0" : "1";
        const std::string& text = m_tabTextes[e];
        // The text is split at its first tab: "42000", a tab and "Label" give "42000" as the
        // second argument and "Label" as the third. Without a tab the whole text serves for both.
        const size_t tab = text.find('\t');
        if (tab == std::string::npos)
            logger->push(status, text, text);
        else
            logger->push(status, text.substr(0, tab), text.substr(tab + 1));
    }
    const bool ecrit = logger->toXml(m_sFichierExport) == 1;
    if (!ecrit)
        DebugStream::acqFlux("TJDDWindowPhase2")
            << "TJDDWindowPhase2 : export impossible vers " << m_sFichierExport << "\n";
    XmlJddLogger48::destroyInstance();
    AnnoncerExport(*this, ecrit, m_sFichierExport);
}
