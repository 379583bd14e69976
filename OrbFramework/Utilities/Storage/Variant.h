// The framework's tagged value: a number, a byte array, an 8-bit text or a compound of further values,
// with typed getters that convert between the kinds. Its record form is what program files and the
// device-control library carry, so SerializeVariant / DeserializeVariant are exact to the byte.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Orb
{

class Variant
{
public:
    // Type codes, as they appear in records.
    enum : int32_t
    {
        TypeEmpty = 0,
        TypeBool = 1,
        TypeInt8 = 2,
        TypeUInt8 = 3,
        TypeInt16 = 4,
        TypeUInt16 = 5,
        TypeInt32 = 6,
        TypeUInt32 = 7,
        TypeFloat = 8,
        TypeDouble = 9,
        TypeInt64 = 10,
        TypeUInt64 = 11,
        TypeOutsideData = 12,       // bytes the variant does not own
        TypeOutsideDataHidden = 13, // the same, but GetConstData does not hand them out
        TypeBytes = 14,
        TypeString = 15, // length counts the terminating zero
        TypeCompound = 16,
        TypeLast = TypeCompound
    };

    // Size of a record header: record size, the constant 1, the type code.
    static constexpr uint32_t RecordHeaderSize = 12;

    Variant() noexcept {}
    Variant(const Variant& source);
    Variant(Variant&& source) noexcept;
    Variant& operator=(const Variant& source);
    Variant& operator=(Variant&& source) noexcept;
    virtual ~Variant();

    virtual bool GetBool() const;
    virtual int8_t GetInt8() const;
    virtual int16_t GetInt16() const;
    virtual int32_t GetInt32() const;
    virtual int64_t GetInt64() const;
    virtual uint8_t GetUInt8() const;
    virtual uint16_t GetUInt16() const;
    virtual uint32_t GetUInt32() const;
    virtual uint64_t GetUInt64() const;
    virtual float GetFloat() const;
    virtual double GetDouble() const;

    // The value bytes and their count: the inline value for types 1 to 11, the data for 12 to 16,
    // null and 0 otherwise.
    virtual const uint8_t* GetData(uint32_t& length) const;
    // As GetData, but types 13 and 16 give null and 0.
    virtual const uint8_t* GetConstData(uint32_t& length) const;
    // The characters of a type-15 variant; null for every other type.
    virtual const char* GetString() const;
    // Storage of owned blocks (types 14 to 16); the block comes from the framework's allocator.
    virtual void* Allocate(uint32_t size);
    virtual void Free(void* block);

    int32_t GetType() const { return mType; }
    uint32_t GetLength() const { return mLength; }
    bool IsEmpty() const { return mType == TypeEmpty; }

    // Setters: each first releases the old value.
    void Clear();
    void SetBool(bool value);
    void SetInt8(int8_t value);
    void SetUInt8(uint8_t value);
    void SetInt16(int16_t value);
    void SetUInt16(uint16_t value);
    void SetInt32(int32_t value);
    void SetUInt32(uint32_t value);
    void SetFloat(float value);
    void SetDouble(double value);
    void SetInt64(int64_t value);
    void SetUInt64(uint64_t value);
    // A byte array holding a copy of n bytes (null bytes give n zero bytes). Returns 14, or 0 when no
    // block could be had (the variant is then empty).
    int32_t SetBytes(const void* bytes, uint32_t n);
    // An 8-bit text with its terminator (a null text is the empty text). Returns 15, or 0 as SetBytes.
    int32_t SetString(const char* text);
    // A compound of the records of count variants, in order. Returns 16, or 0 as SetBytes.
    int32_t SetCompound(const Variant* items, uint32_t count);
    int32_t SetCompound(const Variant* const* items, uint32_t count);
    // Sets the variant from the payload of a record of the given type; returns the type it ends with.
    int32_t SetFromBytes(int32_t type, const void* bytes, uint32_t n);
    // Outside data (types 12 and 13): the variant points at bytes it does not own.
    void SetOutsideData(int32_t type, const void* data, uint32_t length);
    // Copies the source (owned blocks are duplicated). Returns the new type; 0 when no block could be
    // had, the variant then being empty.
    int32_t Assign(const Variant& source);

    bool operator==(const Variant& other) const;
    bool operator!=(const Variant& other) const { return !(*this == other); }

    // Number of well-formed item records of a compound, counted from its start.
    uint32_t GetCompoundCount() const;
    // Empties out, then reads item index of a compound into it; 0, or -1 when there is no such
    // readable item.
    int32_t GetCompoundItem(uint32_t index, Variant& out) const;

private:
    void ReleaseValue();
    // Moves the source's value here as it is and leaves the source empty; this variant holds nothing.
    void TakeValue(Variant& source);
    // Empties out, then holds a number kind whose bytes are given, zero above the value.
    void SetNumber(int32_t type, uint64_t bits);
    // Takes a copy of n bytes into a new block first, so the source may be this variant's own data.
    int32_t TakeCopy(const void* bytes, uint32_t n, uint32_t blockSize, int32_t type);
    void Adopt(uint8_t* block, uint32_t length, int32_t type);
    uint64_t ReadDataLittleEndian(uint32_t width) const;
    bool OwnsBlock() const { return mType > TypeOutsideDataHidden; }
    template <class ItemAt> int32_t BuildCompound(uint32_t count, ItemAt itemAt);

    union
    {
        uint64_t mBits = 0;
        const uint8_t* mData;
    };
    uint32_t mLength = 0;
    int32_t mType = TypeEmpty;
};

// Writes the variant as one record; returns the record size, or E_FAIL (buffer untouched) when the
// variant is outside data without bytes, buffer is null or capacity is below length + 12.
int32_t SerializeVariant(const Variant& variant, void* buffer, uint32_t capacity);

// Sets the variant from one record of at most available bytes; 0 or E_FAIL.
int32_t DeserializeVariant(Variant& variant, const void* record, uint32_t available);

} // namespace Orb
