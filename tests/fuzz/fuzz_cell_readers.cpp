// The text of a cell is written by people: any lines must go through the paragraph, list,
// image, help, launch, menu, parameter, value, test and harness readers, and through the whole
// dispatch of a cell body, without a crash or a read past the block, and every reader must give
// one of its results.
#include "base/CModeRZ2000.h"
#include "base/Dictionnaire.h"
#include "base/Harness.h"
#include "base/SGMLTextMultiLine.h"
#include "base/Value.h"
#include "cards/LectPar.h"
#include "fuzz_options.h"
#include "fuzz_root.h"
#include "phrases/phrases.h"
#include "runtime/paths.h"
#include "tree/CellContent.h"
#include "tree/Contexte.h"
#include "tree/ExecTextualMethods.h"
#include "tree/MenuOne.h"
#include "tree/TreeTextualMethods.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Phrases with and without placeholders.
class FuzzDico : public TDictionnaire {
public:
    std::string GetPhrase(long number) override {
        // The number chooses among an empty phrase, a lone placeholder, placeholders followed by
        // blanks, and placeholders that touch the text or end it. Phrase 6 gives "the * is * ",
        // which exercises the removal of a '*' with its blank.
        switch (number % 4) {
        case 0:
            return "";
        case 1:
            return "*";
        case 2:
            return "the * is * ";
        default:
            return "* check *the fuse*";
        }
    }
};

class NullBuffer : public std::streambuf {
protected:
    // Reports each character as written, so the stream stays good and the printing code runs to
    // its end.
    int overflow(int c) override { return c; }
};

void Expect(bool condition) {
    // Aborts instead of using assert, so the check also holds in a build with NDEBUG, and the
    // fuzzer sees a broken rule as a crash.
    if (!condition) std::abort();
}
} // namespace

// The fuzzer calls this once, before the first input.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The tags of the cell readers, and the pieces of their attributes.
    static const char* const kTags =
        "</aide </ajoutcontext </charge </choixpays </def </descr </eli </eltmin </encodedtext </etat "
        "</etatsymptome </exec </faisceau </famcontexte </fonct </fonction </formattexte </frequence </htm "
        "</identification </img </lance </lecturedef </lecturedefGPC </legend </liaison </lis </listemin "
        "</listetype </mltitre </mode </optionaux </param </rapport </retour </saisie </sep "
        "</tchgtcalcdistance </testglobal </testval </textlibr </tli </touchezavuzev </type </unit </val "
        "</valeur </zavuzev <SaisieIdClient <SaisieIdPDV <aide <ajoutcontexte <appl <apprentissage <arret "
        "<charge <choixpays <configtelecodageauto <confpvn <decharge <def <demandeassistance <desactiv "
        "<descr <ecraninfo <effacementdef <effdef <eli <eltmin <encodedtext <erreur <etat <etatsymptome "
        "<exec <faisceau <famcontexte <famille <fichequalite <fonction <formattexte <frequence <htm "
        "<identification <img <imprim <inet <lance <langue <lecturedef <lecturedefGPC <lectureparam "
        "<lecturezi <lectureziflash <legend <liaison <lis <listemin <listetype <majdistance <memoris "
        "<mesuautonome <mitem <mitemcell <mlien <mltitre <mode <moins <mpm <mpmgraphiques <nonreco "
        "<operationspecifique <optionaux <par <partdiag <phrase <plus <pvn <rapport <saisie <sep "
        "<surequipement <systeme <tchgtcalcdistance <tchgtcalclocal <telecodage <telecodageauto "
        "<telecodagemanuel <test_batterie <testactionneur <testactionneurs <testglobal <testglobalPVN "
        "<testval <textlibr <tgfamille <tli <tolerance <touchezavuzev <trace <trig <type <typelecturedef "
        "<typemoteur <unit <val <valeur <vehinterne <vide <visumemotep <voie <voiea <voieb <zavuzev ";
    // These pieces are listed apart from the tags because they are not tags, and the line end
    // could not come from the stream below, which splits at white space.
    std::vector<std::string> tokens{">", "\r\n", "code=1", "nomfich=", "poslig=1", "poscol=2", "type=", "NON_MUX"};
    std::istringstream tags(kTags);
    for (std::string tag; tags >> tag;)
        tokens.push_back(tag);
    AddFuzzOptions(argc, argv, FuzzRoot() + "/cells.dict", tokens, 64 * 1024);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rt::SetInstallRoot(FuzzRoot());
    // The first byte is read below and size - 1 is computed, which would wrap around for an empty
    // input.
    if (size == 0) return 0;
    // The first byte chooses the writing direction.
    LEXA_GlobalExternalData::gObj()->setLangue((data[0] & 1) ? "AR" : "FR");
    // An input of one byte gives an empty text, still cut into one empty line.
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    SGMLTextMultiLine block;
    size_t start = 0;
    // The loop goes one step past the last character so that a last line without an end is added
    // too. "a\r\nb" gives three lines, "a", an empty one and "b", since CR and LF each end a line.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\n' && text[i] != '\r') continue;
        // The line end is overwritten in place, so that each line is a C string inside the one
        // buffer.
        if (i < text.size()) text[i] = '\0';
        block.AddLine(__FILE__, __LINE__, text.data() + start);
        start = i + 1;
    }
    // Taken once, after the last line is added; it is also the index just past the last line, the
    // highest that a reader may reach.
    const int count = block.GetNbLines();

    FuzzDico dictionnaire;
    TDictionnaire* dico = &dictionnaire;
    // A new reader for each call, so that neither an index nor a sentence state left by one reader
    // influences the next. The block is shared by all of them.
    const auto reader = [&block](int index) {
        auto r = std::make_unique<Tree_Textual_Methods>();
        r->SetBlock(&block);
        r->SetIndex(index);
        return r;
    };
    // A reader may fail, but it must say so with -1 and leave its index within the block or just
    // past its end.
    const auto ok = [count](const Tree_Textual_Methods& r, int result) {
        Expect(result == 1 || result == -1);
        Expect(r.GetIndex() >= 0 && r.GetIndex() <= count);
    };

    // Each reader starts on each of the first four lines, whatever their tags, so it also meets
    // lines it was not written for. The limit bounds the work done for one input.
    for (int from = 0; from < count && from < 4; ++from) {
        // These outputs serve several readers in turn: the list adds to the sheet of the
        // paragraph, and the liaison to the menu of the multiple link. Readers therefore also meet
        // outputs that are not empty, or that a failed reader left half filled.
        TFormatSheet sheet;
        ListString lines;
        MenuOne menu;
        Lance lance;
        std::string help, T, D;
        StringArray names;

        auto r = reader(from);
        ok(*r, r->LoadParSheet(sheet, &dico));
        r = reader(from);
        ok(*r, r->LoadLis(sheet, &dico));
        r = reader(from);
        ok(*r, r->LoadMlTitre(lines, &dico));
        r = reader(from);
        ok(*r, r->LoadParElement(T, D, &dico));
        r = reader(from);
        ok(*r, r->LoadAide(help));
        r = reader(from);
        ok(*r, r->LoadLance(lance));
        r = reader(from);
        ok(*r, r->LoadMultiLien(menu, &dico));
        r = reader(from);
        ok(*r, r->LoadLiaison(menu, &dico));
        r = reader(from);
        ok(*r, r->LoadLegend(lines, &dico));
        r = reader(from);
        ok(*r, r->LoadFonct(names));
        r = reader(from);
        // The result is an image or null, so the index alone is checked; the smart pointer frees
        // the image.
        const std::unique_ptr<Image> image(r->LoadImg(&dico));
        Expect(r->GetIndex() <= count);
        Expect(sheet.GetNbFormats() >= 0);

        NullBuffer nothing;
        std::ostream os(&nothing);
        // The menu is printed and displayed whether its readers succeeded or not, so a partly
        // filled one must hold up too.
        menu.Print(os);
        MenuDisplay display;
        menu.FillMenuDisplay(display, 1, from);
    }
    // The same arrangement for the readers of parameters, values, tests and harnesses.
    const auto exec = [&block](int index) {
        auto r = std::make_unique<Exec_Textual_Methods>();
        r->SetBlock(&block);
        r->SetIndex(index);
        return r;
    };
    for (int from = 0; from < count && from < 4; ++from) {
        // The value passes through three readers and the test through two without being reset, so
        // the later ones must cope with what the earlier ones left.
        FullParam value;
        TestFromDoc test;
        Faisceau faisceau;
        VoieTot voie;
        int32_t number = 0;
        // The same lines are read once for each of four operation types, each time into a new
        // payload.
        for (int32_t kind = 0; kind < 4; ++kind) {
            LectPar payload;
            payload.m_eTypeOperation = kind;
            auto r = exec(from);
            ok(*r, r->LoadLectureParam(&payload));
        }
        auto r = exec(from);
        ok(*r, r->LoadValeur(&value));
        r = exec(from);
        ok(*r, r->LoadTestValeur(&value));
        r = exec(from);
        ok(*r, r->LoadType(&value));
        r = exec(from);
        ok(*r, r->LoadTestVal(&test));
        r = exec(from);
        ok(*r, r->LoadTestValExecFunc(&test));
        r = exec(from);
        ok(*r, r->LoadFaisceau(&faisceau));
        r = exec(from);
        ok(*r, r->LoadVoieA(&voie));
        r = exec(from);
        ok(*r, r->LoadVoieB(&voie));
        r = exec(from);
        ok(*r, r->LoadTolerance(number));
    }
    // The whole body, as a cell reads it, in a result cell and in another.
    for (int isRES = 0; isRES < 2; ++isRES) {
        // The context and the content are new in each round, so the first reading cannot affect
        // the second.
        Contexte context;
        TCellContent content;
        Textual_Methods r;
        r.SetBlock(&block);
        r.SetIndex(0);
        const int result = r.Load(&content, &context, &dico, isRES);
        // This dispatch may also give 0, which the single readers above may not.
        Expect(result == 1 || result == 0 || result == -1);
        Expect(r.GetIndex() >= 0 && r.GetIndex() <= count);
    }
    // Frees the shared instance, so that what one input leaves in it does not reach the next and a
    // crash can be repeated from its input alone.
    CModeRZ2000::FreeInstance();

    ListString out;
    // The whole block is taken as one copied paragraph: its first line is passed over as the
    // opening, and without a line beginning "</par" the result is -1.
    const int whole = Tree_Textual_Methods::ParTextual_To_Sheet(block, &dico, out);
    Expect(whole == 1 || whole == -1);
    return 0;
}
