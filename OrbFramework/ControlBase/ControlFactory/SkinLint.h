// The authoring check of a skin: run over a factory that has read its documents, it lists what would
// go wrong when the controls are built or drawn, one line per finding. Used by the tests and by the
// skin_lint program on the editor's skin.
#pragma once

#include "OrbFramework/ControlBase/ControlFactory/LControlFactory.h"

#include <functional>
#include <vector>

namespace Orb
{

struct SkinLintOptions
{
    // Check that every SubControl's class is registered with the factory.
    bool checkClasses = true;
    // Whether the image or mask a part names exists; empty: embedded "GDIPLUS" resources for "::"
    // paths, files otherwise.
    std::function<bool(const WString& path)> imageExists;
};

// The findings, in document order of the checks: what the reader left out (undefined or duplicate
// names, elements without their object, bad look indices), SubControls of unregistered classes,
// siblings of the same name, layouts that refer to a sibling that is not there, and parts whose image
// or mask does not exist. Empty when the skin is sound.
std::vector<WString> LintSkin(const LControlFactory& factory, const SkinLintOptions& options = {});

} // namespace Orb
