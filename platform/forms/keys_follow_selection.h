#pragma once
// A window whose key bar follows its highlighted line: Up and Down move the line as the window it
// is made from does, then the keys are set again for the line now highlighted.
template <class Window> class KeysFollowSelection : public Window {
public:
    using Window::Window;

    void FlecheHauteDownEvent(int repeat) override {
        Window::FlecheHauteDownEvent(repeat);
        KeysForSelection();
    }
    void FlecheBasseDownEvent(int repeat) override {
        Window::FlecheBasseDownEvent(repeat);
        KeysForSelection();
    }

protected:
    // Sets the keys the line now highlighted offers.
    virtual void KeysForSelection() = 0;
};
