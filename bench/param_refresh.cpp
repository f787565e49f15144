// One refresh pass of the live parameter reading over 200 parameters: the link copies the cycle's
// values into the displayed records, then the screen takes them and finds what changed.
#include "display/headless/headless_display.h"
#include "framework/window.h"
#include "measure/RaccordListeParam.h"
#include "measure/TEcranParam.h"
#include "runtime/clock.h"
#include "runtime/paths.h"
#include "win/winsys.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

class Canevas : public TWindow {
public:
    Canevas() : TWindow(nullptr, "canevas") {
        Attr.Style = WS_POPUP | WS_VISIBLE;
        Attr.W = 800;
        Attr.H = 600;
    }
};

void BM_RefreshPassOf200Parameters(benchmark::State& state) {
    HeadlessDisplay display;
    // The clock and the display backend are set before the window is created, and are put back
    // only once the block below has destroyed the window, the screen and the device context.
    rt::UseVirtualClock(true);
    rt::SetDisplayBackend(&display);
    {
        Canevas w;
        w.Create();
        RaccordListeParam lien;
        for (int i = 0; i < 200; ++i) {
            TParam p;
            p.m_strIdentifiant = "P" + std::to_string(i);
            p.m_strLibelle = "@TParamètre " + std::to_string(i);
            p.m_strUnite = "@Tbar";
            p.m_strValeur = "0";
            lien.Ajouter(p);
        }
        // The displayed records are built once all 200 parameters are added, because the screen is
        // initialised from that list.
        lien.ConstruireParamIHM();
        TEcranParam ecran("Mesures", "Moteur");
        ecran.initParametres(lien.getListeParamIHM());
        TClientDC dc(w.GetHandle());
        // The area leaves 56 pixels free above and 36 below in the 600-pixel window.
        ecran.InitGeometrie(dc, TRect(0, 56, 800, 564));
        int cycle = 0;
        for (auto _ : state) {
            // Each pass changes every value: parameter 5 starts at "0", then reads "6" in cycle 1
            // and "7" in cycle 2. Making these strings is part of the measured time.
            ++cycle;
            for (int i = 0; i < 200; ++i)
                lien[i].m_strValeur = std::to_string(cycle + i);
            lien.RafraichirParamIHM();
            benchmark::DoNotOptimize(ecran.MajValeurs(lien.getListeParamIHM(), dc));
        }
    }
    rt::SetDisplayBackend(nullptr);
    rt::UseVirtualClock(false);
}
BENCHMARK(BM_RefreshPassOf200Parameters);

} // namespace

BENCHMARK_MAIN();
