/*
 * Turns the descriptor's relative-plus-absolute text edges into a rectangle for a look of a given
 * size.
 */
#include "OrbFramework/ControlBase/Look/LLookDescriptor.h"

namespace Orb
{

RectT<float> LLookDescriptor::GetTextRect(float width, float height) const
{
    if (!mHasTextProperties)
        return RectT<float>();
    // Example: width 200, left 0 and 8, right 1 and -8 gives left 8, right 192, width 184.
    const float left = float(mTextLeftAbs) + mTextLeftRel * width;
    const float top = float(mTextTopAbs) + mTextTopRel * height;
    const float right = float(mTextRightAbs) + mTextRightRel * width;
    const float bottom = float(mTextBottomAbs) + mTextBottomRel * height;
    return RectT<float>(left, top, right - left, bottom - top);
}

} // namespace Orb
