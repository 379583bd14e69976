// A part placed in a look: the part and its offsets from the look's edges (right and bottom offsets are
// signed distances from the right and bottom edges, negative inwards), with an optional fixed size.
#pragma once

#include "OrbFramework/ControlBase/VisualPart/LVisualPartDescriptor.h"
#include "OrbFramework/objectbase/RCPtr.h"

#include <cstdint>

namespace Orb
{

class LVisualPart;

class LDockedPart : public virtual LRefCountedObject
{
public:
    // Which offsets were given.
    enum Offsets : int32_t
    {
        kLeft = 1,
        kTop = 2,
        kRight = 4,
        kBottom = 8,
        kAll = 15,
    };

    LDockedPart() = default;
    LDockedPart(const RCPtr<LVisualPartDescriptor>& part, int32_t givenOffsets, int32_t left, int32_t top,
                int32_t right, int32_t bottom, int32_t width = 0, int32_t height = 0)
        : mPart(part), mGivenOffsets(givenOffsets), mLeft(left), mTop(top), mRight(right), mBottom(bottom),
          mHasWidth(width > 0), mWidth(width), mHasHeight(height > 0), mHeight(height)
    {
    }

    static RCPtr<LDockedPart> Create(const RCPtr<LVisualPartDescriptor>& part, int32_t givenOffsets,
                                     int32_t left, int32_t top, int32_t right, int32_t bottom,
                                     int32_t width = 0, int32_t height = 0)
    {
        return RCPtr<LDockedPart>(
            new LDockedPart(part, givenOffsets, left, top, right, bottom, width, height));
    }

    // The visual part of the part descriptor (a new reference), null when it has none.
    RCPtr<LVisualPart> GetVisualPart() const;

    bool HasOffset(int32_t offset) const { return (mGivenOffsets & offset) != 0; }

    RCPtr<LVisualPartDescriptor> mPart;
    int32_t mGivenOffsets = 0;
    int32_t mLeft = 0;
    int32_t mTop = 0;
    int32_t mRight = 0;
    int32_t mBottom = 0;
    bool mHasWidth = false;
    int32_t mWidth = 0;
    bool mHasHeight = false;
    int32_t mHeight = 0;
};

} // namespace Orb
