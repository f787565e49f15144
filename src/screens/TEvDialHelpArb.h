#pragma once
// The help dialog of the diagnostic tree (F6 on a menu or a usual cell): a help text and three
// buttons. It ends only through a key: F3 (help confirmed, code 5), F4 (30), F5 or F7 (4); the
// caller reads the code from the key it gave in m_pResultKey.
#include "base/Key.h"
#include "forms/controls.h"

#include <string>

class TEvDialHelpArb : public TEvBaseDial {
public:
    static constexpr int kResourceId = 21000;
    static constexpr int kStaticId = 131;

    explicit TEvDialHelpArb(TWindow* parent);
    ~TEvDialHelpArb() override;

    void SetupWindow() override;
    bool Find(TEventInfo& info) override;
    void Paint(TDC& dc, bool erase, TRect& rect) override;

    void EvKeyDown(UINT key, UINT repeat, UINT flags);
    void EvClose();
    bool EvEraseBkgnd(HDC hdc);
    void CmButtonLeft();
    void CmButtonMiddle();
    void CmButtonRight();

    const std::string& GetTitle() const { return m_sTitle; }
    const std::string& GetHelpText() const { return m_sHelpText; }

    // Given by the caller before Execute; the dialog writes its result code into it and deletes it.
    Key* m_pResultKey = nullptr;

private:
    void TakeKey(UINT key);

    std::string m_sTitle;
    std::string m_sHelpText;
};
