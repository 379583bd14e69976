/*
 * Tests the framework's exception text and its throwing macros. Each macro builds a message of
 * pieces joined by " : ": the kind, an optional message, the qualified function name, the source
 * path without its extension, and "Line N". SplitPieces breaks that text apart, and TextOf
 * captures it while checking that the same object is also an ExceptionBase. The remaining tests
 * cover the helpers that build the pieces (FormatOrbRESULT, QualifiedFunctionName,
 * SourcePathWithoutExtension), the standard class each macro throws, and copying an exception
 * object.
 */
#include "OrbFramework/objectbase/Exception.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

// Splits on every " : " from left to right, so a message that itself contains the separator yields
// extra pieces. The last piece is whatever follows the final separator, and text with no separator
// gives one piece. For example, "A : b : c" gives {"A", "b", "c"}.
std::vector<std::string> SplitPieces(const std::string& text)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    // Adding 3, the separator's length, makes the next search start just past the separator that
    // was found.
    for (size_t found; (found = text.find(" : ", start)) != std::string::npos; start = found + 3)
        pieces.push_back(text.substr(start, found - start));
    pieces.push_back(text.substr(start));
    return pieces;
}

// Runs thrower, catches the exception as E and returns its what() text. If nothing is thrown, it
// records a test failure and returns an empty string. An exception that is not an E escapes into
// the calling test and fails it.
template <class E> std::string TextOf(const std::function<void()>& thrower)
{
    try
    {
        thrower();
    }
    catch (const E& caught)
    {
        // Every framework exception is reachable as ExceptionBase too, with the same text.
        const auto* base = dynamic_cast<const Orb::ExceptionBase*>(&caught);
        EXPECT_NE(base, nullptr);
        if (base != nullptr)
        {
            // The framework's own What() must give the same characters as the standard what().
            EXPECT_STREQ(base->What(), caught.what());
        }
        return caught.what();
    }
    ADD_FAILURE() << "nothing thrown";
    return std::string();
}

// This is the path piece the macros write for throws in this file: the path relative to the tests
// root, with ".cpp" dropped.
const std::string kThisFile = "tests/OrbFramework/objectbase/TestException";

} // namespace

TEST(FormatOrbRESULT, WritesUpperCaseHexadecimalWithoutLeadingZeros)
{
    // Codes print in uppercase hexadecimal with no leading zeros. A negative value prints as its
    // 32-bit two's complement, so -1 gives FFFFFFFF and 0xABC gives ABC.
    const std::vector<std::pair<int32_t, std::string>> cases = {
        {Orb::E_FAIL, "OrbRESULT = 80004005"},
        {Orb::E_INVALIDARG, "OrbRESULT = 80070057"},
        {Orb::E_OUTOFMEMORY, "OrbRESULT = 8007000E"},
        {Orb::E_NOTIMPL, "OrbRESULT = 80004001"},
        {Orb::S_FALSE, "OrbRESULT = 1"},
        {Orb::S_OK, "OrbRESULT = 0"},
        {-1, "OrbRESULT = FFFFFFFF"},
        {0xABC, "OrbRESULT = ABC"},
    };
    for (const auto& [code, expected] : cases)
        EXPECT_EQ(Orb::FormatOrbRESULT(code), expected) << code;
}

TEST(ExceptionText, EachKindHasItsPrefixFunctionPathAndRealLine)
{
    struct Case
    {
        std::function<void()> thrower;
        int line;
        std::string kind;
    };
    // Each thrower records the line it throws from: the macro keeps both on one line.
#define RECORD_LINE_AND(slot, throwing)                                                                      \
    do                                                                                                       \
    {                                                                                                        \
        lines[slot] = __LINE__;                                                                              \
        throwing;                                                                                            \
    } while (0)
    // Each thrower fills its own slot only when it runs. lines[c.line] is therefore read after
    // TextOf has called the thrower, and the Case's line field is a slot index, not a line number.
    int lines[5];
    const std::vector<Case> cases = {
        {[&] { RECORD_LINE_AND(0, ORB_THROW_LOGIC_ERROR("m")); }, 0, "Logic Error"},
        {[&] { RECORD_LINE_AND(1, ORB_THROW_RUNTIME_ERROR("m")); }, 1, "Runtime Error"},
        {[&] { RECORD_LINE_AND(2, ORB_THROW_OUT_OF_RANGE("m")); }, 2, "Out of Range"},
        {[&] { RECORD_LINE_AND(3, ORB_THROW_DOMAIN_ERROR("m")); }, 3, "Domain Error"},
        {[&] { RECORD_LINE_AND(4, ORB_THROW_INVALID_ARGUMENT("m")); }, 4, "Invalid Argument"},
    };
#undef RECORD_LINE_AND
    for (const auto& c : cases)
    {
        // Caught as std::exception because the five kinds are different standard classes.
        const std::string text = TextOf<std::exception>(c.thrower);
        const auto pieces = SplitPieces(text);
        // With a message there are five pieces: kind, "m", function, file and line. ASSERT stops
        // this test on a mismatch, so the indexing below stays in range.
        ASSERT_EQ(pieces.size(), 5u) << text;
        EXPECT_EQ(pieces[0], c.kind);
        EXPECT_EQ(pieces[1], "m");
        EXPECT_FALSE(pieces[2].empty());
        EXPECT_EQ(pieces[2].find('('), std::string::npos) << "no parameter list: " << pieces[2];
        EXPECT_EQ(pieces[3], kThisFile);
        EXPECT_EQ(pieces[4], "Line " + std::to_string(lines[c.line]));
    }
}

TEST(ExceptionText, EachKindIsItsOwnStandardClass)
{
    // Even without a message, each macro's text is non-empty and catchable as its own standard
    // class.
    EXPECT_FALSE(TextOf<std::logic_error>([] { ORB_THROW_LOGIC_ERROR(); }).empty());
    EXPECT_FALSE(TextOf<std::runtime_error>([] { ORB_THROW_RUNTIME_ERROR(); }).empty());
    EXPECT_FALSE(TextOf<std::out_of_range>([] { ORB_THROW_OUT_OF_RANGE(); }).empty());
    EXPECT_FALSE(TextOf<std::domain_error>([] { ORB_THROW_DOMAIN_ERROR(); }).empty());
    EXPECT_FALSE(TextOf<std::invalid_argument>([] { ORB_THROW_INVALID_ARGUMENT(); }).empty());
    EXPECT_FALSE(TextOf<Orb::FailedResultException>([] { ORB_THROW_FAILED_RESULT(Orb::E_FAIL); }).empty());
    // bad_alloc keeps the fixed text "bad allocation" instead of the composed form.
    EXPECT_EQ(TextOf<std::bad_alloc>([] { ORB_THROW_BAD_ALLOC(); }), "bad allocation");
    // A failed result is not a runtime error.
    bool caughtAsRuntimeError = false;
    // The inner handler runs only if FailedResultException derives from std::runtime_error.
    // Otherwise the exception passes to the outer handler, which swallows it.
    try
    {
        try
        {
            ORB_THROW_FAILED_RESULT(Orb::E_FAIL);
        }
        catch (const std::runtime_error&)
        {
            caughtAsRuntimeError = true;
        }
    }
    catch (const Orb::FailedResultException&)
    {
    }
    EXPECT_FALSE(caughtAsRuntimeError);
}

TEST(ExceptionText, WithoutMessageHasFourPieces)
{
    // Without a message there are four pieces (kind, function, file, line), so the file moves to
    // index 2.
    const auto pieces = SplitPieces(TextOf<std::runtime_error>([] { ORB_THROW_RUNTIME_ERROR(); }));
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_EQ(pieces[0], "Runtime Error");
    EXPECT_EQ(pieces[2], kThisFile);
}

TEST(ExceptionText, MessageContainingSeparatorIsNotResplit)
{
    const std::string text = TextOf<std::runtime_error>(
        [] { ORB_THROW_RUNTIME_ERROR("Null Pointer : cannot find child sendProgram2"); });
    // rfind with position 0 is a prefix test. The message stays whole between the kind and the
    // separator that precedes the function name.
    EXPECT_EQ(text.rfind("Runtime Error : Null Pointer : cannot find child sendProgram2 : ", 0), 0u) << text;
}

TEST(ExceptionText, FailedResultCarriesTheFormattedCode)
{
    const auto pieces =
        SplitPieces(TextOf<Orb::FailedResultException>([] { ORB_THROW_FAILED_RESULT(Orb::E_FAIL); }));
    ASSERT_EQ(pieces.size(), 5u);
    EXPECT_EQ(pieces[0], "Failed Result");
    EXPECT_EQ(pieces[1], "OrbRESULT = 80004005");
    EXPECT_EQ(pieces[3], kThisFile);
}

TEST(ExceptionText, ThrowIfFailedEvaluatesOnceAndThrowsOnlyBelowZero)
{
    int calls = 0;
    // The call counter shows that the macro evaluates its argument exactly once per use: three
    // uses, three calls.
    auto result = [&calls](int32_t value)
    {
        ++calls;
        return value;
    };
    EXPECT_NO_THROW(ORB_THROW_IF_FAILED(result(Orb::S_OK)));
    // S_FALSE is non-negative, so the macro throws nothing. Only the negative E_INVALIDARG throws,
    // as Orb::Exception<FailedResultException>.
    EXPECT_NO_THROW(ORB_THROW_IF_FAILED(result(Orb::S_FALSE)));
    EXPECT_THROW(ORB_THROW_IF_FAILED(result(Orb::E_INVALIDARG)), Orb::Exception<Orb::FailedResultException>);
    EXPECT_EQ(calls, 3);
}

namespace Orb::Sample
{
// These sample templates throw from an ordinary member, an operator and a static member. They let
// the function piece be checked for class templates.
template <class C, class O> struct StringLike
{
    C* Lock(uint32_t) { ORB_THROW_RUNTIME_ERROR(); }
    bool operator<(const StringLike&) const { ORB_THROW_LOGIC_ERROR(); }
    static void Create() { ORB_THROW_LOGIC_ERROR(); }
};
template <class T, int G, int S> struct PointerArray
{
    void RemoveItem() { ORB_THROW_OUT_OF_RANGE(); }
};
struct Pad
{
};
} // namespace Orb::Sample

TEST(ExceptionText, FunctionIsQualifiedNameWithTemplateArguments)
{
    // These throws carry no message, so piece 1 is the function name.
    auto functionOf = [](const std::string& text) { return SplitPieces(text).at(1); };
    Orb::Sample::StringLike<char16_t, char> text;
    // Template arguments appear with no space after the comma, and the parameter list is gone.
    EXPECT_EQ(functionOf(TextOf<std::runtime_error>([&] { text.Lock(1); })),
              "Orb::Sample::StringLike<char16_t,char>::Lock");
    EXPECT_EQ(functionOf(TextOf<std::logic_error>([&] { (void)(text < text); })),
              "Orb::Sample::StringLike<char16_t,char>::operator<");
    EXPECT_EQ(functionOf(TextOf<std::logic_error>([] { Orb::Sample::StringLike<char, char16_t>::Create(); })),
              "Orb::Sample::StringLike<char,char16_t>::Create");
    // Non-type template arguments print as their values, as in <Orb::Sample::Pad,1,0>.
    EXPECT_EQ(functionOf(TextOf<std::out_of_range>(
                  [] { Orb::Sample::PointerArray<Orb::Sample::Pad, 1, 0>().RemoveItem(); })),
              "Orb::Sample::PointerArray<Orb::Sample::Pad,1,0>::RemoveItem");
}

TEST(QualifiedFunctionName, StripsReturnTypeParametersAndQualifiers)
{
    // The function drops the return type, the parameter list and trailing qualifiers. It then
    // substitutes a trailing "[with ...]" clause into the class's template parameters, so
    // "Orb::StringT<C, O>" with C = char16_t and O = char becomes "Orb::StringT<char16_t,char>". A
    // conversion operator keeps its target type, operator() keeps its own parentheses, and empty
    // input gives empty output.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"void Orb::Free()", "Orb::Free"},
        {"static const char* Orb::X::F(int (*)(int))", "Orb::X::F"},
        {"Orb::StringT<C, O>::operator int() const [with C = char16_t; O = char]",
         "Orb::StringT<char16_t,char>::operator int"},
        {"void Orb::StringT<C, O>::operator()(int) [with C = char16_t; O = char]",
         "Orb::StringT<char16_t,char>::operator()"},
        {"Orb::StringT<C, O>::~StringT() [with C = char; O = char16_t]",
         "Orb::StringT<char,char16_t>::~StringT"},
        {"static Orb::StringT<O, C> Orb::StringT<C, O>::Conv() [with C = char16_t; O = char]",
         "Orb::StringT<char16_t,char>::Conv"},
        {"Orb::ConstRCPtr<Orb::LRefCountedObject> Orb::X::CreateCopy() const", "Orb::X::CreateCopy"},
        {"int main()", "main"},
        {"", ""},
    };
    for (const auto& [pretty, expected] : cases)
        EXPECT_EQ(Orb::QualifiedFunctionName(pretty), expected) << pretty;
}

TEST(SourcePathWithoutExtension, DropsOnlyTheLastExtension)
{
    // Only the final extension after the last dot in the file name is dropped. A dot in a
    // directory name, as in "a.b/c", is left alone, and a path with no dot is unchanged.
    EXPECT_EQ(Orb::SourcePathWithoutExtension("OrbFramework/Utilities/Storage/String.cpp"),
              "OrbFramework/Utilities/Storage/String");
    EXPECT_EQ(Orb::SourcePathWithoutExtension("OrbFramework/objectbase/RCPtr.h"),
              "OrbFramework/objectbase/RCPtr");
    EXPECT_EQ(Orb::SourcePathWithoutExtension("a.b/c"), "a.b/c");
    EXPECT_EQ(Orb::SourcePathWithoutExtension("plain"), "plain");
}

TEST(Exception, CopyHasItsOwnEqualText)
{
    // The original is deleted before the copy is read, so the copy's text must live in its own
    // storage.
    auto* first = new Orb::Exception<Orb::FailedResultException>(std::string("Failed Result : x"));
    Orb::Exception<Orb::FailedResultException> copy(*first);
    delete first;
    EXPECT_STREQ(copy.What(), "Failed Result : x");
    EXPECT_STREQ(copy.what(), "Failed Result : x");

    auto* logic = new Orb::Exception<std::logic_error>("Logic Error : y");
    Orb::Exception<std::logic_error> logicCopy(*logic);
    delete logic;
    EXPECT_STREQ(logicCopy.What(), "Logic Error : y");
}

TEST(Exception, BadAllocationTextIgnoresAnyGivenText)
{
    // The text passed to the bad_alloc wrapper is ignored, and What gives "bad allocation".
    Orb::Exception<std::bad_alloc> failure(std::string("something else"));
    EXPECT_STREQ(failure.What(), "bad allocation");
}
