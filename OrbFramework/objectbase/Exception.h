// The framework's exceptions and the one way to throw them.
//
// Every exception carries a single text: the kind, an optional message, the throwing function, its
// source path and the line, joined by " : ", e.g.
//   "Runtime Error : Null Pointer : cannot find child x : LDeviceView::Initialize : Panel/DeviceView : Line
//   105"
// The function is the qualified name without parameters, the path is relative to the source root and has
// no extension. Allocation failure is the exception "bad allocation" alone.
//
// Throw with these macros; they capture the function, the file and the real line of the throw. The
// message argument is optional (anything convertible to std::string_view, UTF-8):
//   ORB_THROW_LOGIC_ERROR(message)        Orb::Exception<std::logic_error>       "Logic Error : "
//   ORB_THROW_RUNTIME_ERROR(message)      Orb::Exception<std::runtime_error>     "Runtime Error : "
//   ORB_THROW_OUT_OF_RANGE(message)       Orb::Exception<std::out_of_range>      "Out of Range : "
//   ORB_THROW_DOMAIN_ERROR(message)       Orb::Exception<std::domain_error>      "Domain Error : "
//   ORB_THROW_INVALID_ARGUMENT(message)   Orb::Exception<std::invalid_argument>  "Invalid Argument : "
//   ORB_THROW_FAILED_RESULT(result)       Orb::Exception<Orb::FailedResultException>
//                                         "Failed Result : OrbRESULT = 80004005 : function : path : Line n"
//   ORB_THROW_IF_FAILED(expression)       evaluates once; throws the failed result when it is below 0
//   ORB_THROW_BAD_ALLOC()                 Orb::Exception<std::bad_alloc>         "bad allocation"
// e.g. ORB_THROW_RUNTIME_ERROR();  ORB_THROW_LOGIC_ERROR("Undo() not implemented for RefCountedObject");
//
// Handlers catch Orb::ExceptionBase (text through What), std::exception or one of the classes.
#pragma once

#include "OrbFramework/objectbase/OrbResult.h"

#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Orb
{

// Reaches the text of any of the framework's exception classes.
class ExceptionBase
{
public:
    virtual ~ExceptionBase() = default;
    // The text of the standard exception part of the same object.
    virtual const char* What() const noexcept;
};

// A result below 0 that the caller cannot handle; the message is the whole text.
class FailedResultException : public std::exception
{
public:
    explicit FailedResultException(std::string message) : mMessage(std::move(message)) {}
    const char* what() const noexcept override { return mMessage.c_str(); }

private:
    std::string mMessage;
};

template <class E> class Exception : public E, public ExceptionBase
{
public:
    explicit Exception(const std::string& text) : E(text) {}
    explicit Exception(const char* text) : E(text) {}
};

// Allocation failure carries no site: its text is always "bad allocation".
template <> class Exception<std::bad_alloc> : public std::bad_alloc, public ExceptionBase
{
public:
    Exception() = default;
    explicit Exception(const std::string&) {}
    const char* what() const noexcept override { return "bad allocation"; }
};

inline constexpr std::string_view kLogicErrorKind = "Logic Error : ";
inline constexpr std::string_view kRuntimeErrorKind = "Runtime Error : ";
inline constexpr std::string_view kOutOfRangeKind = "Out of Range : ";
inline constexpr std::string_view kDomainErrorKind = "Domain Error : ";
inline constexpr std::string_view kInvalidArgumentKind = "Invalid Argument : ";
inline constexpr std::string_view kFailedResultKind = "Failed Result : ";

// "OrbRESULT = " and the code in upper-case hexadecimal without leading zeros (E_FAIL: "80004005").
std::string FormatOrbRESULT(int32_t result);

// Where a throw happens, as the compiler spells it; turned into text only when something is thrown.
struct ThrowSite
{
    const char* prettyFunction;
    const char* file;
    int line;
};

#define ORB_THROW_SITE (::Orb::ThrowSite{__PRETTY_FUNCTION__, __FILE__, __LINE__})

// The qualified function name without return type, parameters or qualifiers, template parameters
// replaced by their arguments: "Orb::StringT<char16_t,char>::Lock".
std::string QualifiedFunctionName(const char* prettyFunction);

// The path without its extension: "OrbFramework/Utilities/Storage/String".
std::string SourcePathWithoutExtension(const char* file);

// kind + [message + " : "] + function + " : " + path + " : Line " + line. An empty message is none.
std::string BuildExceptionText(std::string_view kind, std::string_view message, const ThrowSite& site);

[[noreturn]] void ThrowLogicError(const ThrowSite& site, std::string_view message = {});
[[noreturn]] void ThrowRuntimeError(const ThrowSite& site, std::string_view message = {});
[[noreturn]] void ThrowOutOfRange(const ThrowSite& site, std::string_view message = {});
[[noreturn]] void ThrowDomainError(const ThrowSite& site, std::string_view message = {});
[[noreturn]] void ThrowInvalidArgument(const ThrowSite& site, std::string_view message = {});
[[noreturn]] void ThrowFailedResult(const ThrowSite& site, int32_t result);
[[noreturn]] void ThrowBadAlloc();

} // namespace Orb

#define ORB_THROW_LOGIC_ERROR(...) ::Orb::ThrowLogicError(ORB_THROW_SITE __VA_OPT__(, ) __VA_ARGS__)
#define ORB_THROW_RUNTIME_ERROR(...) ::Orb::ThrowRuntimeError(ORB_THROW_SITE __VA_OPT__(, ) __VA_ARGS__)
#define ORB_THROW_OUT_OF_RANGE(...) ::Orb::ThrowOutOfRange(ORB_THROW_SITE __VA_OPT__(, ) __VA_ARGS__)
#define ORB_THROW_DOMAIN_ERROR(...) ::Orb::ThrowDomainError(ORB_THROW_SITE __VA_OPT__(, ) __VA_ARGS__)
#define ORB_THROW_INVALID_ARGUMENT(...) ::Orb::ThrowInvalidArgument(ORB_THROW_SITE __VA_OPT__(, ) __VA_ARGS__)
#define ORB_THROW_FAILED_RESULT(result) ::Orb::ThrowFailedResult(ORB_THROW_SITE, (result))
#define ORB_THROW_IF_FAILED(expression)                                                                      \
    do                                                                                                       \
    {                                                                                                        \
        const int32_t orbCheckedResult = (expression);                                                       \
        if (orbCheckedResult < 0)                                                                            \
            ::Orb::ThrowFailedResult(ORB_THROW_SITE, orbCheckedResult);                                      \
    } while (0)
#define ORB_THROW_BAD_ALLOC() ::Orb::ThrowBadAlloc()
