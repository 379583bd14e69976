// The folder a file dialog starts from: the one it was made with, replaced by the folder of the path
// the user last chose in it. The program files remember it after a save; the application's file dialog
// provides it.
#pragma once

#include "OrbFramework/Utilities/Storage/String.h"
#include "OrbFramework/objectbase/LRefCountedObject.h"

namespace Orb
{

class IFileDialogFolder : public virtual LRefCountedObject
{
public:
    virtual WString GetInitialDirectory() const = 0;
};

} // namespace Orb
