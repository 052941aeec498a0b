/*
 * Holds tables of formatting properties that may carry a formula, each row a runtime formula
 * number with its caption, one table per formatting group. Each public Add…ConditionalFormulas
 * function walks one table through addRows. For every row, addFormula asks the runtime object for
 * that formula and appends the non-empty ones to a tvConditionalFormulas, in table order. A
 * formula the runtime cannot give is skipped; only std::bad_alloc escapes.
 */
#include "tvConditionalFormulaHelper.h"

#include <memory>
#include <new>
#include <span>

namespace {

// One formatting property that may carry a formula: the runtime's formula number and the caption
// readers show. Captions are the system's own texts, spelling included.
struct FormulaRow {
    // The number passed to conditionFormula.
    qint16 index;
    // Kept as Latin-1 text and turned into a QString only when a formula is added.
    const char* caption;
};

// Rows stand in the order of the list, which is not the order of the numbers.
constexpr FormulaRow kBorder[] = {
    {45, "Background Color: "}, {46, "Border Color: "},    {43, "Bottom Line Style: "},
    {44, "Has Drop Shadow: "},  {40, "Left Line Style: "}, {41, "Right Line Style: "},
    {47, "Tight Horizontal: "}, {48, "Tight Vertical: "},  {42, "Top Line Style: "},
};

constexpr FormulaRow kBoolean[] = {{20, "Boolean Output Format: "}};

// "Suppress if Duplicated: " must stay the first of these 13 rows: with firstOnly,
// AddCommonConditionalFormulas reads row 0 alone.
constexpr FormulaRow kCommon[] = {
    {80, "Suppress if Duplicated: "},
    {81, "Use System Default: "},
    {68, "Css Class: "},
    {70, "Delta Width: "},
    {69, "Delta X : "},
    {64, "Enable Can Grow: "},
    {62, "Enable Close At Page Break: "},
    {61, "Enable Keep Together: "},
    {60, "Enable Suppress: "},
    {63, "Horizontal Alignment: "},
    {67, "Hyperlink: "},
    {66, "Rotation: "},
    {65, "Tool Tip Text: "},
};

// Twelve rows, numbers 0 to 11. The CSS class uses the header's named constant rather than a
// literal.
constexpr FormulaRow kSection[] = {
    {8, "Section Background Color: "},
    {tvSectionCssClassFormulaNumber, "Css Class: "},
    {10, "Enable Hide for Drill Down: "},
    {4, "Enable Keep Together: "},
    {2, "Enable New Page After: "},
    {3, "Enable New Page Before: "},
    {1, "Enable Print At Bottom Of Page: "},
    {6, "Enable Reset Page Number After: "},
    {0, "Enable Suppress : "},
    {5, "Enable Suppress if Blank: "},
    {7, "Enable Underlay Section: "},
    {9, "Show Area: "},
};

constexpr FormulaRow kSubreport[] = {{220, "Supreport Caption: "}, {221, "Drill Down Tab Text: "}};

// Nine rows covering each number from 160 to 168 once.
constexpr FormulaRow kTime[] = {
    {161, "AMPM Format: "},   {166, "AM String: "},
    {162, "Hour Format: "},   {168, "Hour Minute Separator: "},
    {163, "Minute Format: "}, {167, "Minute Second Separator: "},
    {165, "PM String: "},     {164, "Second Format: "},
    {160, "Time Base: "},
};

constexpr FormulaRow kParagraph[] = {{200, "Text Interpretation: "}};

// Fifteen rows covering each number from 120 to 134 once, so each date field costs 15 runtime
// calls.
constexpr FormulaRow kDate[] = {
    {131, "Calendar Type: "},
    {128, "Date First Separator: "},
    {124, "Date Order: "},
    {132, "Date Prefix Separator: "},
    {129, "Date Second Spearator: "},
    {133, "Date Suffix Separator: "},
    {122, "Day Format: "},
    {134, "Day of Week Enclosure: "},
    {127, "Day of Week Position: "},
    {126, "Day of Week Separator: "},
    {125, "Day of Week Type: "},
    {130, "Era Type: "},
    {121, "Month Format: "},
    {123, "Windows Default: "},
    {120, "Year Format: "},
};

constexpr FormulaRow kDateTime[] = {{140, "Date Time Order: "}, {141, "Date Time Separator: "}};

constexpr FormulaRow kFont[] = {
    {180, "Font Color: "},     {181, "Font: "},       {183, "Font Size: "},
    {184, "Font Strikeout: "}, {182, "Font Style: "}, {185, "Font Underline: "},
};

// Fifteen rows covering each number from 100 to 114 once.
constexpr FormulaRow kNumber[] = {
    {114, "Allow Field Clipping: "},    {111, "Currency Position: "},
    {109, "Currency Symbol: "},         {104, "Currency Symbol Format: "},
    {108, "Decimal Symbol: "},          {112, "Display Reverse Sign: "},
    {105, "Enable Suppress If Zero: "}, {102, "Enable Use Lead Zero: "},
    {110, "Has One Symbol Per Page: "}, {100, "NDecimal Places: "},
    {103, "Negative Format: "},         {101, "Rounding Format: "},
    {106, "Thousands Separator: "},     {107, "Thousand Symbol: "},
    {113, "Zero Value String: "},
};

// A formula of the runtime object under its caption; nothing when it has none or cannot give it.
// The caption is made only for a formula that is there.
template <class Caption>
void addFormula(const rt::Object& crObject, qint16 index, const Caption& caption,
                tvConditionalFormulas& formulas) {
    // conditionFormula may throw; that is caught below, and the rows after it are still read.
    try {
        const QString text = crObject.conditionFormula(index);
        // An empty formula adds nothing and builds no caption. The caption is converted only past
        // this point.
        if (text.isEmpty()) return;
        auto formula = std::make_unique<tvConditionalFormula>();
        formula->conditionalFieldName = QString(caption);
        formula->conditionalFormulaText = text;
        // Ownership of the formula moves into the collection.
        formulas.Add(std::move(formula));
    } catch (const std::bad_alloc&) {
        throw;  // the load as a whole is out of memory
    } catch (...) {
        // A formula the runtime cannot give is left out; the owner goes on with the next one.
    }
}

// Every row costs one call on the runtime object, formula or not.
void addRows(const rt::Object& crObject, std::span<const FormulaRow> rows,
             tvConditionalFormulas& formulas) {
    // The caption is wrapped, not copied, so a row with no formula costs no string allocation.
    for (const FormulaRow& row : rows)
        addFormula(crObject, row.index, QLatin1StringView(row.caption), formulas);
}

}  // namespace

// A single formula with a caller's caption, under the same rules as the table rows.
void AddConditionalFormula(const rt::Object& crObject, qint16 index, const QString& caption,
                           tvConditionalFormulas& formulas) {
    addFormula(crObject, index, caption, formulas);
}

void AddBorderConditionalFormulas(const rt::Object& crObject, tvConditionalFormulas& formulas) {
    addRows(crObject, kBorder, formulas);
}

void AddBooleanConditionalFormulas(const rt::Object& crObject, tvConditionalFormulas& formulas) {
    addRows(crObject, kBoolean, formulas);
}

void AddCommonConditionalFormulas(const rt::Object& crObject, tvConditionalFormulas& formulas,
                                  bool firstOnly) {
    // With firstOnly, first(1) keeps only "Suppress if Duplicated: "; otherwise all 13 rows are
    // read.
    addRows(crObject,
            std::span<const FormulaRow>(kCommon).first(firstOnly ? 1 : std::size(kCommon)),
            formulas);
}

void AddSectionConditionalFormulas(const rt::Object& crObject, tvConditionalFormulas& formulas) {
    addRows(crObject, kSection, formulas);
}

void AddSubreportConditionalFormulas(const rt::Object& crObject, tvConditionalFormulas& formulas) {
    addRows(crObject, kSubreport, formulas);
}

void AddTimeConditionalFormulas(const rt::Object& crObject, tvConditionalFormulas& formulas) {
    addRows(crObject, kTime, formulas);
}

void AddParagraphConditionalFormulas(const rt::Object& crObject, tvConditionalFormulas& formulas) {
    addRows(crObject, kParagraph, formulas);
}

void AddDateConditionalFormulas(const rt::Object& crObject, tvConditionalFormulas& formulas) {
    addRows(crObject, kDate, formulas);
}

void AddDateTimeConditionalFormulas(const rt::Object& crObject, tvConditionalFormulas& formulas) {
    addRows(crObject, kDateTime, formulas);
}

void AddFontConditionalFormulas(const rt::Object& crObject, tvConditionalFormulas& formulas) {
    addRows(crObject, kFont, formulas);
}

void AddNumberConditionalFormulas(const rt::Object& crObject, tvConditionalFormulas& formulas) {
    addRows(crObject, kNumber, formulas);
}
