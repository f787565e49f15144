/*
 * Checks the cell content object alone, with parts built by hand and no reader involved. The tests
 * cover the state of a fresh content, its destruction through a base pointer, the copying and
 * comparing of image sets, and the printed text. Image sets are turned into plain lists of paths
 * where order matters, because their own equality ignores it.
 */
#include "tree/CellContent.h"

#include "tree/MesureAutonome.h"

#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {
// A page that counts its destructions.
class CountedPage : public CHtmlFile {
public:
    // The count is held by reference, so the caller's variable must outlive the page: it is read
    // after the page is gone.
    explicit CountedPage(int& count) : m_Count(count) {}
    ~CountedPage() override { ++m_Count; }

private:
    int& m_Count;
};

// Returns a raw owning pointer; every call here hands it straight to the Add of a set.
Image* Picture(const std::string& path) {
    auto* image = new Image;
    image->Path = path;
    return image;
}

// Keeps the container's order, so a reversed copy shows here even where the set's operator== finds
// no difference.
std::vector<std::string> Paths(const SetOfImages& images) {
    std::vector<std::string> out;
    for (int i = 0; i < images.GetItemsInContainer(); ++i)
        out.push_back(images[i]->Path);
    return out;
}
} // namespace

TEST(CellContentTest, ANewContentIsEmpty) {
    const TCellContent content;
    EXPECT_TRUE(content.Images.IsEmpty());
    EXPECT_TRUE(content.Texte.IsEmpty());
    EXPECT_EQ(content.HelpAvailable, 0);
    EXPECT_FALSE(content.Aide || content.Menu);
    const Exec& exec = content.ExecDatas;
    EXPECT_FALSE(exec.LectureDefauts || exec.LectureZi || exec.EffDef || exec.TestGlobal || exec.MesuAutonome ||
                 exec.TelecodageAuto || exec.TchgtCalcDistance || exec.ExecFuncAppli);
    EXPECT_EQ(content.AjoutContexte.IsNotEmpty(), 0);
    for (int marker : {content.m_bTrace, content.m_nEtat, content.m_bMemoris, content.m_bImprim, content.m_bLangue,
                       content.m_bDesactiv})
        EXPECT_EQ(marker, 0);
    EXPECT_EQ(content.Flag, 0);
    EXPECT_EQ(content.Type, "UNDEFINED");
    EXPECT_TRUE(content.ListePays.IsEmpty());
    // No country is in the list yet ArraySize already gives 33, so it must not be taken for a
    // number of items.
    EXPECT_EQ(content.ListePays.ArraySize(), 33);
    for (int flag : {content.Vide, content.VisuMemoTep, content.MajDistance, content.VehInterne, content.Prise16V,
                     content.ConfigTelecodageAuto, content.SaisieIdPDV, content.SaisieIdClient, content.ChoixPays,
                     content.HtmlFile, content.FicheQualiteSaisie, content.FicheQualiteAutre, content.EcranInfo,
                     content.TestBatterie})
        EXPECT_EQ(flag, 0);
    EXPECT_FALSE(content.LanceZavuzev || content.EtatSymptome || content.FichierHTML);
    for (const std::string* text : {&content.LienInet, &content.ActionPVN, &content.Veh, &content.TypeDemandeAssistance,
                                    &content.OperationSurequipement, &content.LcdvSurequipement, &content.ActionMPM})
        EXPECT_EQ(*text, "");
}

TEST(CellContentTest, DestroyingTheContentThroughItsTraceMarkersDestroysEverything) {
    // The sanitizers check that the menu's items and the payloads go with the content.
    int pages = 0;
    // Declared outside the block so that the base pointer is the one handle left when the content
    // is deleted.
    Marqueur_Trace* markers = nullptr;
    {
        auto* content = new TCellContent;
        content->FichierHTML = std::make_unique<CountedPage>(pages);
        content->Menu = std::make_unique<MenuOne>();
        for (const char* text : {"A", "B", "C"}) {
            auto* item = new BasicElt;
            item->lines.Add(text);
            item->help = std::make_unique<Help>("AIDE");
            content->Menu->Add(item);
        }
        content->Aide = std::make_unique<Help>("AIDE");
        content->Images.Add(Picture("P.BMP"));
        content->ExecDatas.MesuAutonome = std::make_unique<MesureAutonome>();
        content->AjoutContexte.liste_type = std::make_unique<SetOfContexte_Items>();
        content->AjoutContexte.liste_type->Add(new Contexte_Items("BERLINE"));
        content->LanceZavuzev = std::make_unique<LanceZAVUZEV>();
        content->EtatSymptome = std::make_unique<EtatSymptomeZAVUZEV>();
        content->ListePays.Add(new std::string("France"));
        markers = content;
    }
    // Deleting through the base type needs a virtual destructor in Marqueur_Trace; without one the
    // behaviour is undefined and the members might never be released.
    delete markers;
    EXPECT_EQ(pages, 1);
}

TEST(CellContentTest, ImageSetsCopyReversedAndCompareAsSets) {
    SetOfImages images;
    for (const char* path : {"P", "Q", "R"})
        images.Add(Picture(path));
    // The copy constructor turns the order round: P, Q, R becomes R, Q, P.
    const SetOfImages copy(images);
    EXPECT_EQ(Paths(copy), (std::vector<std::string>{"R", "Q", "P"}));
    EXPECT_TRUE(copy == images) << "the same images in another order";

    SetOfImages assigned;
    assigned.Add(Picture("X"));
    // Assignment drops the X already held and reverses again, so R, Q, P comes back as P, Q, R.
    assigned = copy;
    EXPECT_EQ(Paths(assigned), (std::vector<std::string>{"P", "Q", "R"}));
    EXPECT_EQ(assigned.Copy(nullptr), 0);
    EXPECT_EQ(assigned.GetItemsInContainer(), 3) << "no source: nothing changes";

    SetOfImages other;
    // Differs from the source in its first image only, so a comparison that left out index 0 would
    // wrongly find the sets equal.
    for (const char* path : {"X", "Q", "R"})
        other.Add(Picture(path));
    EXPECT_TRUE(images != other) << "the first image counts too";
    other.Flush(TShouldDelete::Delete);
    // Now a single image that the larger set also holds: being a subset must not count as being
    // equal.
    other.Add(Picture("P"));
    EXPECT_TRUE(images != other);

    std::ostringstream os;
    other.Print(os);
    EXPECT_EQ(os.str(), "From Class IMAGE \nP\nFormat 0\nEnd from Class IMAGE \n");
}

TEST(CellContentTest, PrintShowsHelpMenuTextAndImages) {
    TCellContent content;
    content.Aide = std::make_unique<Help>("AIDE01");
    content.Menu = std::make_unique<MenuOne>();
    content.Texte.Lines.Add("Contrôlez le fusible.");
    content.Images.Add(Picture("F.BMP"));
    std::ostringstream os;
    content.Print(os);
    // The help name follows "HELP" without a separator, and a menu without items still gives its
    // "Menu" line.
    EXPECT_EQ(os.str(), "HELPAIDE01\nMenu\nOther text Contrôlez le fusible.\n"
                        "From Class IMAGE \nF.BMP\nFormat 0\nEnd from Class IMAGE \n");
}
