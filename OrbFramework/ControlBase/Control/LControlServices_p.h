// What the control base asks of the control factory, the string tables and the debug output, kept in
// one place for the control's sources.
#pragma once

#include "OrbFramework/Utilities/Storage/String.h"
#include "OrbFramework/objectbase/RCPtr.h"

namespace Orb
{

class IRootWindowServices;
class LControl;
class LControlDescriptor;
class LKeyParam;
class LStringTable;
struct PositionSpec;
struct SizeSpec;

// The control's own table from the application's factory; null without an application or factory.
RCPtr<LStringTable> LookUpControlStringTable(LControl* parent, const WString& name);
// The text of the id, empty when the table or the id is missing.
WString LookUpString(const LStringTable* table, const WString& id);
// The end of a root panel's keys: LControl::OfferToHotKeys with the application's hot keys only (the
// window's own are not asked), the focused field validated first in the same way.
int32_t OfferToApplicationHotKeys(const RCPtr<IRootWindowServices>& root, const LKeyParam& key);
// The current skin's top-level SubControl of that name; null when there is none.
RCPtr<LControlDescriptor> FindTopLevelDescriptor(const WString& name);
// A control of the descriptor's class under the parent, through the factory; null when none is made.
RCPtr<LControl> CreateControlFromDescriptor(const RCPtr<LControlDescriptor>& descriptor, LControl* parent);
// A child refused by its parent's list (its name is taken): said on the debug output.
void ReportRefusedChild(const LControl& parent, const LControl& child);

// True exactly when the text, lower-cased and trimmed of blanks, tabs and line ends, is "true".
bool IsCreateParamTrue(const WString& text);

bool SamePositionSpec(const PositionSpec& a, const PositionSpec& b);
bool SameSizeSpec(const SizeSpec& a, const SizeSpec& b);

} // namespace Orb
