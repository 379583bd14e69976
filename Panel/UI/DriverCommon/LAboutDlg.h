// "PresetEditor.DialogAbout": the about box. It shows the company, product and version in
// "labelProduct" and the legal notice in "labelCopyright".
#pragma once

#include "OrbFramework/Controls/Dialog/LDialog.h"

namespace Orb
{

class LAboutDlg : public LDialog
{
public:
    LAboutDlg(LControl* parent, const WString& name);

    int32_t Initialize() override;
};

} // namespace Orb
