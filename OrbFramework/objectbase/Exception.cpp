/*
 * Builds the texts of the framework's exceptions and throws them. Each Throw function joins a
 * kind, an optional message, the throwing function's name, the source path without its extension
 * and the line into one text. The name is cut out of a pretty-function signature by skipping the
 * return type and the parameter list. Template parameters listed in a trailing " [with ...]" part
 * are then replaced by their arguments wherever they stand between angle brackets.
 */
#include "OrbFramework/objectbase/Exception.h"

#include <cstdio>
#include <map>
#include <typeinfo>

namespace Orb
{

const char* ExceptionBase::What() const noexcept
{
    // The text lives in the standard exception part of the same object, whichever class that is.
    if (const auto* standard = dynamic_cast<const std::exception*>(this))
        return standard->what();
    // An object with no standard exception part gives an empty text, never null.
    return "";
}

std::string FormatOrbRESULT(int32_t result)
{
    char digits[65];
    // The cast prints a negative result as its two's-complement bits, so -1 gives "OrbRESULT =
    // FFFFFFFF".
    std::snprintf(digits, sizeof(digits), "%X", static_cast<uint32_t>(result));
    return std::string("OrbRESULT = ") + digits;
}

namespace
{

bool IsIdentifierChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool StartsWordAt(std::string_view text, size_t pos, std::string_view word)
{
    // A match counts only when no identifier character touches it on either side: "operator<"
    // matches, "myoperator" does not.
    if (text.substr(pos, word.size()) != word)
        return false;
    if (pos > 0 && IsIdentifierChar(text[pos - 1]))
        return false;
    const size_t end = pos + word.size();
    return end >= text.size() || !IsIdentifierChar(text[end]);
}

// Finds the function's name in the part before the parameter list: after the last top-level blank (which
// ends the return type) and before the first top-level "(" that is not part of an operator's name.
std::string_view ExtractName(std::string_view head)
{
    int angleDepth = 0;
    int parenDepth = 0;
    size_t nameStart = 0;
    bool inConversionOperator = false;
    for (size_t i = 0; i < head.size(); ++i)
    {
        const char c = head[i];
        if (angleDepth == 0 && parenDepth == 0 && StartsWordAt(head, i, "operator"))
        {
            // j is just past "operator". A blank there means a conversion operator or new/delete,
            // whose name holds blanks that must not restart the name.
            size_t j = i + 8;
            if (j < head.size() && head[j] == ' ')
            {
                inConversionOperator = true; // "operator int", "operator new", "operator Orb::RectT<int>"
                i = j;
                continue;
            }
            // Skips the operator's symbols and leaves i on the last one, so the '<' of "operator<"
            // is not taken as a template bracket and the "()" of "operator()" does not end the
            // name.
            if (head.substr(j, 2) == "()" || head.substr(j, 2) == "[]")
                j += 2;
            else
                while (j < head.size() &&
                       std::string_view("<>=!+-*/%&|^~,").find(head[j]) != std::string_view::npos)
                    ++j;
            i = j - 1;
            continue;
        }
        switch (c)
        {
        case '<':
            ++angleDepth;
            break;
        case '>':
            if (angleDepth > 0)
                --angleDepth;
            break;
        case '(':
            // The first top-level '(' opens the parameter list. A head that starts with '(' has an
            // empty name, so the whole head is returned.
            if (angleDepth == 0 && parenDepth == 0)
            {
                const std::string_view name = head.substr(nameStart, i - nameStart);
                return name.empty() ? head : name;
            }
            ++parenDepth;
            break;
        case ')':
            if (parenDepth > 0)
                --parenDepth;
            break;
        case ' ':
            // Only top-level blanks end the return type: "void Orb::Foo<int, char>::Bar(int)"
            // yields "Orb::Foo<int, char>::Bar", because the blank inside the brackets is skipped.
            if (angleDepth == 0 && parenDepth == 0 && !inConversionOperator)
                nameStart = i + 1;
            break;
        default:
            break;
        }
    }
    // No parameter list found: everything after the last top-level blank.
    return head.substr(nameStart);
}

// "C = char16_t; O = char; int G = 1" -> {C: char16_t, O: char, G: 1}
std::map<std::string, std::string, std::less<>> ParseTemplateArguments(std::string_view list)
{
    std::map<std::string, std::string, std::less<>> arguments;
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i <= list.size(); ++i)
    {
        // A ';' is assumed past the end so that the last entry is handled like the others.
        // Separators nested in brackets or parentheses are not split.
        const char c = i < list.size() ? list[i] : ';';
        if (c == '<' || c == '(')
            ++depth;
        else if ((c == '>' || c == ')') && depth > 0)
            --depth;
        else if (c == ';' && depth == 0)
        {
            std::string_view entry = list.substr(start, i - start);
            start = i + 1;
            while (!entry.empty() && entry.front() == ' ')
                entry.remove_prefix(1);
            const size_t equals = entry.find(" = ");
            // Entries without " = " are ignored. emplace below keeps the first value if a name
            // repeats.
            if (equals == std::string_view::npos)
                continue;
            std::string_view key = entry.substr(0, equals);
            const size_t lastBlank = key.rfind(' ');
            if (lastBlank != std::string_view::npos)
                key.remove_prefix(lastBlank + 1); // "int G" names G
            arguments.emplace(std::string(key), std::string(entry.substr(equals + 3)));
        }
    }
    return arguments;
}

} // namespace

std::string QualifiedFunctionName(const char* prettyFunction)
{
    if (prettyFunction == nullptr)
        return std::string();
    std::string_view text(prettyFunction);
    std::string_view withList;
    const size_t withPos = text.find(" [with ");
    // For "void Orb::StringT<C, O>::Append(const C*) [with C = char16_t; O = char]" the result is
    // "Orb::StringT<char16_t,char>::Append".
    if (withPos != std::string_view::npos)
    {
        withList = text.substr(withPos + 7);
        if (!withList.empty() && withList.back() == ']')
            withList.remove_suffix(1);
        text = text.substr(0, withPos);
    }
    const std::string_view name = ExtractName(text);
    const auto arguments = ParseTemplateArguments(withList);

    // Template parameters appear only between angle brackets: replace them there by their arguments.
    std::string result;
    result.reserve(name.size() + 32);
    int angleDepth = 0;
    for (size_t i = 0; i < name.size();)
    {
        const char c = name[i];
        if (IsIdentifierChar(c))
        {
            size_t end = i;
            while (end < name.size() && IsIdentifierChar(name[end]))
                ++end;
            const std::string_view word = name.substr(i, end - i);
            // Words outside angle brackets are kept as they are, even when they match a parameter
            // name.
            const auto found = angleDepth > 0 ? arguments.find(word) : arguments.end();
            result += found != arguments.end() ? std::string_view(found->second) : word;
            i = end;
            continue;
        }
        if (c == '<')
            ++angleDepth;
        else if (c == '>' && angleDepth > 0)
            --angleDepth;
        // This drops the blank after every comma, at any depth.
        if (c == ' ' && !result.empty() && result.back() == ',')
        {
            ++i; // "StringT<char16_t, char>" -> "StringT<char16_t,char>"
            continue;
        }
        result += c;
        ++i;
    }
    return result;
}

std::string SourcePathWithoutExtension(const char* file)
{
    if (file == nullptr)
        return std::string();
    std::string path(file);
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // Only a dot after the last '/' is an extension: "src/Exception.cpp" becomes "src/Exception",
    // while "v1.2/Makefile" stays unchanged.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        path.erase(dot);
    return path;
}

std::string BuildExceptionText(std::string_view kind, std::string_view message, const ThrowSite& site)
{
    std::string text;
    text.reserve(160);
    // No separator is added after the kind. Without a message the name follows the kind directly,
    // then " : path : Line n".
    text += kind;
    if (!message.empty())
    {
        text += message;
        text += " : ";
    }
    text += QualifiedFunctionName(site.prettyFunction);
    text += " : ";
    text += SourcePathWithoutExtension(site.file);
    text += " : Line ";
    text += std::to_string(site.line);
    return text;
}

void ThrowLogicError(const ThrowSite& site, std::string_view message)
{
    throw Exception<std::logic_error>(BuildExceptionText(kLogicErrorKind, message, site));
}

void ThrowRuntimeError(const ThrowSite& site, std::string_view message)
{
    throw Exception<std::runtime_error>(BuildExceptionText(kRuntimeErrorKind, message, site));
}

void ThrowOutOfRange(const ThrowSite& site, std::string_view message)
{
    throw Exception<std::out_of_range>(BuildExceptionText(kOutOfRangeKind, message, site));
}

void ThrowDomainError(const ThrowSite& site, std::string_view message)
{
    throw Exception<std::domain_error>(BuildExceptionText(kDomainErrorKind, message, site));
}

void ThrowInvalidArgument(const ThrowSite& site, std::string_view message)
{
    throw Exception<std::invalid_argument>(BuildExceptionText(kInvalidArgumentKind, message, site));
}

void ThrowFailedResult(const ThrowSite& site, int32_t result)
{
    // The formatted result code stands in the place of the message.
    throw Exception<FailedResultException>(
        BuildExceptionText(kFailedResultKind, FormatOrbRESULT(result), site));
}

void ThrowBadAlloc()
{
    // Carries no text and builds none.
    throw Exception<std::bad_alloc>();
}

} // namespace Orb
