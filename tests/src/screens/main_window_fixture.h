#pragma once
// A frame of the framework with the main window as its client, and a dispatcher double behind
// the engine clock: each cycle hands the main window the cards of its list, as the real
// dispatcher does.
#include "base/CModeRZ2000.h"
#include "cards/List_IdCard.h"
#include "forms/globaldata.h"
#include "framework/frame.h"
#include "screens/TEvMainWindow.h"
#include "support/screen.h"

#include <algorithm>
#include <functional>

class FakeDispatcher : public EngineClockLink {
public:
    TEvMainWindow* GetMainWindow() const override { return main; }
    void ForgetMainWindow(TEvMainWindow*) override { main = nullptr; }
    bool IsDispatcherReady() const override { return ready; }
    void RunDispatcherCycle(TEvMainWindow* window) override {
        ++cycles;
        ++depth;
        deepest = std::max(deepest, depth);
        if (beforeNotify) beforeNotify(cycles);
        window->SendMessageA(WM_NOTIFY_REQUEST, 0, reinterpret_cast<LPARAM>(&cards));
        --depth;
    }

    TEvMainWindow* main = nullptr;
    bool ready = true;
    int cycles = 0;
    int depth = 0;
    int deepest = 0;
    List_IdCard cards;
    // Runs at the start of each cycle with its number (from 1), before the screen cards go out.
    std::function<void(int)> beforeNotify;
};

class MainWindowTest : public ScreenTest {
protected:
    void SetUp() override {
        ZORVANE_GlobalExternalData::gObj()->getDataServer()->setTarget(0);
        frame = new TFrameWindow(nullptr, "RZ2000");
        frame->Attr.X = frame->Attr.Y = 0;
        frame->Attr.W = 800;
        frame->Attr.H = 600;
        ASSERT_TRUE(frame->Create());
        frame->ShowWindow(SW_SHOW);
        main = new TEvMainWindow(frame, "Diagnostic");
        ASSERT_TRUE(main->Create());
        frame->SetClientWindow(main);
        dispatcher.main = main;
        TEvMainWindow::SetEngineClockLink(&dispatcher);
    }
    void TearDown() override {
        TEvMainWindow::SetEngineClockLink(nullptr);
        delete frame;
        CModeRZ2000::FreeInstance();
    }

    // A card to the screen with a new request; the dispatcher's list owns it.
    template <class P> IdCard* AddCard(P* request, int caller = IdCard::MDIAG) {
        auto* card = new IdCard;
        card->caller = caller;
        card->addressee = IdCard::SCREEN;
        card->request = request;
        dispatcher.cards.Add(card);
        return card;
    }
    int Count(const std::string& text) {
        std::string all = inst.Debug();
        int n = 0;
        for (size_t p = all.find(text); p != std::string::npos; p = all.find(text, p + 1)) ++n;
        return n;
    }

    FakeDispatcher dispatcher;
    TFrameWindow* frame = nullptr;
    TEvMainWindow* main = nullptr;
};
