// Builds the editor's user guide, a PDF of A4 pages, from its text source:
//     make_user_guide <UserGuide.txt> <output.pdf>
// The source is plain UTF-8 text: "# " starts the title, "## " a section, "- " a list item; other
// lines run on into paragraphs, which blank lines end. Exits 0 when the guide was written, 1 otherwise.
#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace
{

// Page size in PDF points; kMargin is kept on all four sides, so text lines are 595 - 2 * 64 = 467
// points wide.
constexpr double kPageWidth = 595.0; // A4 in points
constexpr double kPageHeight = 842.0;
constexpr double kMargin = 64.0;
// kBulletIndent moves item text right of its bullet; kKeepWithHeading is the room a section
// heading needs below it to stay on the current page.
constexpr double kBulletIndent = 18.0;
constexpr double kKeepWithHeading = 48.0;

enum class BlockKind
{
    Title,
    Section,
    Item,
    Paragraph,
};

struct Block
{
    BlockKind kind;
    std::string text;
};

// Splits the source into blocks: one per title, section or item line, and one per run of other
// lines. Example: "Some", "text", "- one", "more" gives Paragraph "Some text", Item "one",
// Paragraph "more", because a line after an item never continues it.
std::vector<Block> ReadBlocks(std::istream& in)
{
    std::vector<Block> blocks;
    bool paragraphOpen = false;
    std::string line;
    while (std::getline(in, line))
    {
        // Strips the carriage return of a CRLF file, so its blank lines count as blank and no '\r'
        // reaches the text.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
        {
            paragraphOpen = false;
            continue;
        }
        // rfind at position 0 is a prefix test; a "#" with no space after it is plain paragraph
        // text.
        if (line.rfind("## ", 0) == 0)
            blocks.push_back({BlockKind::Section, line.substr(3)});
        else if (line.rfind("# ", 0) == 0)
            blocks.push_back({BlockKind::Title, line.substr(2)});
        else if (line.rfind("- ", 0) == 0)
            blocks.push_back({BlockKind::Item, line.substr(2)});
        else if (paragraphOpen)
        {
            blocks.back().text += " " + line;
            continue;
        }
        else
            blocks.push_back({BlockKind::Paragraph, line});
        // Only a paragraph stays open, so a title, section or item ends the paragraph before it.
        paragraphOpen = blocks.back().kind == BlockKind::Paragraph;
    }
    return blocks;
}

struct Style
{
    const char* font;
    double spaceBefore;
    double spaceAfter;
    double indent;
};

// The font strings are Pango font descriptions giving families, weight and size in points;
// paragraphs, and any other kind, take the style after the switch.
Style StyleOf(BlockKind kind)
{
    switch (kind)
    {
    case BlockKind::Title:
        return {"Liberation Sans, sans-serif Bold 22", 0.0, 4.0, 0.0};
    case BlockKind::Section:
        return {"Liberation Sans, sans-serif Bold 14", 14.0, 6.0, 0.0};
    case BlockKind::Item:
        return {"Liberation Sans, sans-serif 10.5", 0.0, 4.0, kBulletIndent};
    case BlockKind::Paragraph:
        break;
    }
    return {"Liberation Sans, sans-serif 10.5", 4.0, 8.0, 0.0};
}

class GuideWriter
{
public:
    explicit GuideWriter(cairo_t* cairo) : mCairo(cairo), mY(kMargin) {}

    void Write(const Block& block)
    {
        const Style style = StyleOf(block.kind);
        PangoLayout* layout = pango_cairo_create_layout(mCairo);
        PangoFontDescription* font = pango_font_description_from_string(style.font);
        pango_layout_set_font_description(layout, font);
        pango_font_description_free(font);
        // Layout width is in Pango units, so points are multiplied by PANGO_SCALE; items lose
        // their indent from the width, 467 - 18 = 449 points.
        pango_layout_set_width(layout, int((kPageWidth - 2 * kMargin - style.indent) * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        pango_layout_set_text(layout, block.text.c_str(), -1);
        int width = 0;
        int height = 0;
        pango_layout_get_size(layout, &width, &height);
        const double blockHeight = double(height) / PANGO_SCALE;
        // Space before a block is dropped at the very top of a page.
        mY += mY > kMargin ? style.spaceBefore : 0.0;
        // A section heading keeps a few lines of its text with it on its page.
        const double keepWith = block.kind == BlockKind::Section ? kKeepWithHeading : 0.0;
        // Example: a section at mY 700 with height 20 gets 14 before it, then 714 + 20 + 48 = 782
        // > 842 - 64 = 778, so it moves to a new page with no space above. A block at the top of a
        // page is drawn even when it is taller than the page.
        if (mY + blockHeight + keepWith > kPageHeight - kMargin && mY > kMargin)
            NewPage();
        if (block.kind == BlockKind::Item)
        {
            cairo_new_path(mCairo);
            // A filled dot of radius 2.2 points, centred in the indent and 7.5 points below the
            // top of the block so it sits beside the first line; the angles span a full turn.
            cairo_arc(mCairo, kMargin + 6.0, mY + 7.5, 2.2, 0.0, 6.2832);
            cairo_fill(mCairo);
        }
        cairo_move_to(mCairo, kMargin + style.indent, mY);
        pango_cairo_show_layout(mCairo, layout);
        g_object_unref(layout);
        // mY moves below the block and its space after, where the next block starts.
        mY += blockHeight + style.spaceAfter;
    }

private:
    void NewPage()
    {
        cairo_show_page(mCairo);
        mY = kMargin;
    }

    cairo_t* mCairo;
    double mY;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: make_user_guide <UserGuide.txt> <output.pdf>\n");
        return 1;
    }
    std::ifstream source(argv[1]);
    if (!source)
    {
        std::fprintf(stderr, "make_user_guide: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::vector<Block> blocks = ReadBlocks(source);
    if (blocks.empty())
    {
        std::fprintf(stderr, "make_user_guide: %s holds no text\n", argv[1]);
        return 1;
    }
    // An error creating the file is not checked here; cairo keeps it on the surface, and the
    // status read after finishing reports it.
    cairo_surface_t* surface = cairo_pdf_surface_create(argv[2], kPageWidth, kPageHeight);
    cairo_t* cairo = cairo_create(surface);
    // One dark colour serves both the text and the bullet dots.
    cairo_set_source_rgb(cairo, 0.1, 0.1, 0.12);
    GuideWriter writer(cairo);
    for (const Block& block : blocks)
        writer.Write(block);
    cairo_destroy(cairo);
    // Finishing writes out the PDF, so the status is read after it to report failed writes too,
    // and the surface is destroyed only afterwards.
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS)
    {
        std::fprintf(stderr, "make_user_guide: %s: %s\n", argv[2], cairo_status_to_string(status));
        return 1;
    }
    return 0;
}
