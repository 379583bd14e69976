#include "Panel/UI/DriverCommon/LAboutDlg.h"

#include "Panel/AppServices/ApplicationServices.h"
#include "Panel/Application/Version.h"

#include <exception>
#include <string>

namespace Orb
{

LAboutDlg::LAboutDlg(LControl* parent, const WString& name) : LDialog(parent, name) {}

int32_t LAboutDlg::Initialize()
{
    const int32_t result = LDialog::Initialize();
    if (result < 0)
        return result;
    WString company, product, version, copyright;
    try
    {
        const Version info;
        company = info.GetCompanyName();
        product = info.GetProductName();
        version = info.GetProductVersion();
        copyright = info.GetValue("LegalCopyright");
    }
    catch (const std::exception&)
    {
        // Without a version block the box still opens, with the texts of its skin.
        return result;
    }
    const std::u16string text = std::u16string(company.GetData()) + u" " + product.GetData() + u" " +
                                GetAppString(u"APP_VERSION").GetData() + u" " + version.GetData();
    // A label the skin lacks is skipped; one that refuses its text fails the box and stops it there.
    int32_t set = result;
    if (const RCPtr<LControl> label = FindChildByName(u"labelProduct"))
        set = label->SetText(WString(text.c_str()));
    if (set < 0)
        return set;
    if (const RCPtr<LControl> label = FindChildByName(u"labelCopyright"))
        set = label->SetText(copyright);
    return set;
}

} // namespace Orb
