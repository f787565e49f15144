#pragma once
// The warning that the tool's internal battery is low and that an external supply must be
// connected. It refuses to close (close box, Enter, Escape, its button) while m_bClosable is 0.
#include "forms/controls.h"

#include <string>

class TEvDialBatt : public TEvBaseDial {
public:
    static constexpr int kResourceId = 11;
    static constexpr int kStaticId = 131;
    static constexpr int kButtonId = 300;

    explicit TEvDialBatt(TWindow* parent);

    void SetupWindow() override;
    bool Find(TEventInfo& info) override;
    void Paint(TDC& dc, bool erase, TRect& rect) override;

    void EvClose();
    void CmOk();
    void CmCancel();
    void EvKeyDown(UINT key, UINT repeat, UINT flags);
    bool EvEraseBkgnd(HDC hdc);

    const std::string& GetText() const { return m_sText; }

    int m_bClosable = 0;

private:
    TEvButton* m_pButton;
    TRect m_TextRect;
    std::string m_sText;
};
