#include <gtest/gtest.h>

#include "ChartFixture.h"
#include "FieldFixtures.h"
#include "tvCrossTabObject.h"
#include "tvGraphObject.h"

namespace {

QByteArray group(const QByteArray& field, const QByteArray& values = {}) {
    return "<CrossTabGroup field='" + field + "' " + values + "/>";
}

// CrossTab1: two column groups, one row group and three summaries, the first and the last over
// the same field with the same operation.
QByteArray crossTab(const QByteArray& attributes = {}) {
    return "<CrossTabObject kind='8' name='CrossTab1' " + attributes +
           " left='10' top='20' width='5000' height='2000' columnGrandTotalColor='0xC0C0C0' "
           "rowGrandTotalColor='0x80000018'"
           " enableRepeatRowLabels='true' enableShowGrid='true' enableSuppressEmptyCols='true'"
           " enableKeepColumnsTogether='true'><ColumnGroups>" +
           group("1:Orders.Region",
                 "backgroundColor='0xFF' condition='2' enableSuppressLabel='true' "
                 "sortDirection='1'") +
           group("2:Amount", "enableSuppressSubtotal='true' sortDirection='-2'") +
           "</ColumnGroups><RowGroups>" + group("1:Orders.Region") + "</RowGroups>" +
           "<SummaryFields>" + summaryItem(0, "2:Amount") + summaryItem(6, "1:Orders.Region") +
           summaryItem(0, "2:Amount") + "</SummaryFields></CrossTabObject>";
}

}  // namespace

TEST(CrossTabObject, CopiesOptionsGroupsAndNamedSummaries) {
    const auto report = loadReport(ordersWithObjects(crossTab()));
    ASSERT_EQ(liveRuntimeObjects(), 0);
    const auto& x = objectAt<tvCrossTabObject>(*report, 1);

    EXPECT_EQ(x.kind, tvCrossTabObjectKind);
    EXPECT_EQ(x.objectName, u"CrossTab1");
    EXPECT_EQ(x.commonFormatting.name, u"CrossTab1");
    EXPECT_EQ(x.position.width, 5000);
    EXPECT_EQ(x.parent, &report->tvAreas.Item(1).tvSections.Item(1));
    EXPECT_TRUE(x.key.isEmpty());

    EXPECT_EQ(x.columnGrandTotalColor, 0xC0C0C0);
    EXPECT_EQ(x.rowGrandTotalColor, static_cast<qint32>(0x80000018u));
    EXPECT_TRUE(x.enableRepeatRowLabels);
    EXPECT_TRUE(x.enableShowGrid);
    EXPECT_TRUE(x.enableSuppressEmptyCols);
    EXPECT_TRUE(x.enableKeepColumnsTogether);
    EXPECT_FALSE(x.enableShowCellMargins);
    EXPECT_FALSE(x.enableSuppressColumnGrandTotals);
    EXPECT_FALSE(x.enableSuppressEmptyRows);
    EXPECT_FALSE(x.enableSuppressRowGrandTotals);

    // Groups in runtime order, each holding the report's own definition.
    tvIFieldDefinition* region = ordersColumn(*report, "Orders.Region");
    tvIFieldDefinition* amount = &report->tvFormulaFields.Item("Amount");
    ASSERT_EQ(x.columnGroups.Count(), 2);
    ASSERT_EQ(x.rowGroups.Count(), 1);
    const tvCrossTabGroup& first = x.columnGroups.Item(1);
    EXPECT_EQ(first.field, region);
    EXPECT_EQ(first.backgroundColor, 0xFF);
    EXPECT_EQ(first.condition, 2);
    EXPECT_TRUE(first.enableSuppressLabel);
    EXPECT_FALSE(first.enableSuppressSubtotal);
    EXPECT_EQ(first.sortDirection, 1);
    const tvCrossTabGroup& second = x.columnGroups.Item(2);
    EXPECT_EQ(second.field, amount);
    EXPECT_TRUE(second.enableSuppressSubtotal);
    EXPECT_EQ(second.sortDirection, -2);
    EXPECT_EQ(x.rowGroups.Item(1).field, region);
    for (const tvCrossTabGroups* groups : {&x.columnGroups, &x.rowGroups}) {
        for (const tvCrossTabGroup& g : *groups) {
            EXPECT_EQ(g.kind, 0);
            EXPECT_EQ(g.parent, &x);
        }
    }

    // Summaries named after the cross-tab and their position; equal summaries stay distinct,
    // and the report's own list does not take them.
    EXPECT_EQ(definitionNames(x.summaryFields),
              QStringList({"CrossTab1-1: Sum of Amount", "CrossTab1-2: Count of Orders.Region",
                           "CrossTab1-3: Sum of Amount"}));
    EXPECT_NE(&x.summaryFields.Item(1), &x.summaryFields.Item(3));
    EXPECT_EQ(x.summaryFields.Item(1).summarizedField, amount);
    EXPECT_EQ(x.summaryFields.Item(3).summarizedField, amount);
    EXPECT_EQ(x.summaryFields.Item(2).parent, report.get());
    EXPECT_EQ(report->tvSummaryFieldDefinitions.Count(), 0);
}

// An item that is no object is passed over; the summaries keep the numbers of their runtime
// positions.
TEST(CrossTabObject, SkipsItemsThatAreNoObject) {
    const auto report =
        loadWithFaults(ordersWithObjects(crossTab()),
                       {"CrossTabObject.SummaryFields:2", "CrossTabObject.ColumnGroups:1",
                        "CrossTabObject.RowGroups:1"});
    EXPECT_EQ(liveRuntimeObjects(), 0);
    const auto& x = objectAt<tvCrossTabObject>(*report, 1);
    EXPECT_EQ(definitionNames(x.summaryFields),
              QStringList({"CrossTab1-1: Sum of Amount", "CrossTab1-3: Sum of Amount"}));
    ASSERT_EQ(x.columnGroups.Count(), 1);
    EXPECT_EQ(x.columnGroups.Item(1).field, &report->tvFormulaFields.Item("Amount"));
    EXPECT_EQ(x.rowGroups.Count(), 0);
}

TEST(CrossTabObject, WithoutGroupsAndSummaries) {
    const auto report = loadReport(
        ordersWithObjects("<CrossTabObject kind='8' name='Empty' enableShowCellMargins='1'/>"));
    const auto& x = objectAt<tvCrossTabObject>(*report, 1);
    EXPECT_EQ(x.columnGroups.Count() + x.rowGroups.Count() + x.summaryFields.Count(), 0);
    EXPECT_TRUE(x.enableShowCellMargins);
    EXPECT_TRUE(x.ConditionalFormulas.isEmpty());
}

// Only the list of cross-tabs makes objects with a key, and it keeps no key of its own.
TEST(CrossTabObject, ListMakesItsOwnItems) {
    tvCrossTabObjects list;
    tvCrossTabObject* made = list.Add(QStringLiteral("first"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->key, u"first");
    EXPECT_EQ(made->kind, tvCrossTabObjectKind);
    EXPECT_EQ(&list.Item(1), made);
    EXPECT_EQ(list.Find(QStringLiteral("first")), nullptr);
    list.Add(QStringLiteral("first"));
    EXPECT_EQ(list.Count(), 2);
}

// A failing read, a code beyond 16 bits, a group without a field or a summary over an unknown
// field fails the load, and leaves no runtime object behind.
TEST(CrossTabObject, FailuresFailTheLoad) {
    struct Case {
        QByteArray objects;
        long error;
    };
    const Case cases[] = {
        {crossTab("fail='enableShowGrid'"), rt::kErrRuntimeFailure},
        {crossTab("fail='SummaryFields'"), rt::kErrRuntimeFailure},
        {"<CrossTabObject kind='8' rowGrandTotalColor='0x100000000'/>", rt::kErrOverflow},
        {"<CrossTabObject kind='8'><RowGroups>" + group("1:Orders.Region", "condition='40000'") +
             "</RowGroups></CrossTabObject>",
         rt::kErrOverflow},
        {"<CrossTabObject kind='8'><RowGroups><CrossTabGroup/></RowGroups></CrossTabObject>",
         rt::kErrObjectRequired},
        {"<CrossTabObject kind='8'><SummaryFields>" + summaryItem(0, "2:Unknown") +
             "</SummaryFields></CrossTabObject>",
         rt::kErrRuntimeFailure},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.objects.toStdString());
        EXPECT_EQ(loadError(ordersWithObjects(c.objects)), c.error);
        EXPECT_EQ(liveRuntimeObjects(), 0);
    }
}

// A summary without any summarized field fails the load: the message names the summary, and for
// a summary of a chart or cross-tab its object, not only the missing object.
TEST(CrossTabObject, ASummaryWithoutASummarizedFieldIsNamedAsTheLoadFails) {
    const QByteArray noField = "<SummaryField kind='3' name='Lonely' summaryType='6'/>";
    const QByteArray summaries =
        "<SummaryFields>" + summaryItem(0, "2:Amount") + noField + "</SummaryFields>";
    const QByteArray text = "<TextObject kind='2' name='Text'/>";
    // A summary that the report does not list, written where the object shows it.
    const QByteArray inlineSummary = "<field kind='3' name='Count of Region' summaryType='6'/>";
    // The definitions of the fixture's report, for a subreport's own.
    const QByteArray whole = ordersWithObjects("");
    const QByteArray orders = whole.mid(8, whole.indexOf("<Areas>") - 8);
    // The objects in a subreport "Sub" over the same table, the subreport in a main report's
    // second section.
    const auto inSubreport = [&](const QByteArray& objects) {
        return ordersWithObjects(
            text + "<SubreportObject kind='5' name='Subreport1' subreportName='Sub'><Report>" +
            orders + "<Areas><Area kind='2' name='PH'><Sections><Section><ReportObjects>" +
            objects +
            "</ReportObjects></Section></Sections></Area></Areas></Report>"
            "</SubreportObject>");
    };
    struct Case {
        const char* name;
        QByteArray xml;
        QString message;
    };
    const Case cases[] = {
        {"a cross-tab's own",
         ordersWithObjects("<CrossTabObject kind='8' name='CrossTab1'>" + summaries +
                           "</CrossTabObject>"),
         R"(Object required: the summary 2 of the object "CrossTab1" has no summarized field)"},
        {"a chart's own",
         ordersWithObjects("<ChartObject kind='7' name='Graph1'>" + summaries + "</ChartObject>"),
         R"(Object required: the summary 2 of the object "Graph1" has no summarized field)"},
        {"a listed one",
         ordersWithObjects("").replace(
             "</FormulaFields>", "</FormulaFields><SummaryFields>" + noField + "</SummaryFields>"),
         R"(Object required: the summary "Lonely" has no summarized field)"},
        {"a running total",
         ordersWithObjects("").replace(
             "</FormulaFields>",
             "</FormulaFields><RunningTotalFields><RunningTotalField kind='7' name='Total' "
             "summaryType='0'/></RunningTotalFields>"),
         R"(Object required: the running total "Total" has no summarized field)"},
        {"a listed one without a name",
         ordersWithObjects("").replace("</FormulaFields>",
                                       "</FormulaFields><SummaryFields><SummaryField kind='3' "
                                       "summaryType='6'/></SummaryFields>"),
         R"(Object required: the summary without a name has no summarized field)"},
        // Named by its place, as the documentation numbers it: the objects of the report's body
        // counted from 0, the areas' and sections' before it included.
        {"a chart without a name",
         reportWithAreas("<Area kind='1' name='RH'><Sections><Section><ReportObjects>" + text +
                             text +
                             "</ReportObjects></Section></Sections></Area>"
                             "<Area kind='2' name='PH'><Sections><Section><ReportObjects>" +
                             text + "</ReportObjects></Section><Section><ReportObjects>" + text +
                             "<ChartObject kind='7'>" + summaries +
                             "</ChartObject></ReportObjects></Section></Sections></Area>",
                         orders),
         R"(Object required: the summary 2 of the object 4 of section 2 of area 2 has no )"
         R"(summarized field)"},
        {"a chart of a subreport",
         inSubreport("<ChartObject kind='7' name='Graph1'>" + summaries + "</ChartObject>"),
         R"(Object required: the summary 2 of the object "Graph1" of the subreport "Sub" has )"
         R"(no summarized field)"},
        {"a cross-tab without a name in a subreport",
         inSubreport(text + "<CrossTabObject kind='8'>" + summaries + "</CrossTabObject>"),
         R"(Object required: the summary 2 of the object 1 of section 1 of area 1 of the )"
         R"(subreport "Sub" has no summarized field)"},
        {"a field object's summary",
         ordersWithObjects("<FieldObject kind='1' name='Field1'>" + inlineSummary +
                           "</FieldObject>"),
         R"(Object required: the summary "Count of Region" of the object "Field1" has no )"
         R"(summarized field)"},
        {"a summary of a field object's summary",
         ordersWithObjects("<FieldObject kind='1' name='Field1'><field kind='3' name='Outer' "
                           "summaryType='0'><summarizedField kind='3' summaryType='6'/></field>"
                           "</FieldObject>"),
         R"(Object required: the summary without a name of the object "Field1" has no )"
         R"(summarized field)"},
        {"a field object without a name in a subreport",
         inSubreport(text + "<FieldObject kind='1'>" + inlineSummary + "</FieldObject>"),
         R"(Object required: the summary "Count of Region" of the object 1 of section 1 of )"
         R"(area 1 of the subreport "Sub" has no summarized field)"},
        {"a sort field's summary",
         ordersWithObjects("").replace(
             "</FormulaFields>", "</FormulaFields><RecordSortFields><SortField sortDirection='0'>" +
                                     inlineSummary + "</SortField></RecordSortFields>"),
         R"(Object required: the summary "Count of Region" has no summarized field)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            loadReport(c.xml);
            ADD_FAILURE() << "loaded";
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.number(), rt::kErrObjectRequired);
            EXPECT_EQ(e.description(), c.message);
        }
        EXPECT_EQ(liveRuntimeObjects(), 0);
    }
}

// A summary of a chart or cross-tab over a field of a kind without a definition loads, its field
// empty and its name without one, as every other user of such a field shows it; the summaries
// beside it keep their names.
TEST(CrossTabObject, ASummaryOverAFieldWithoutADefinitionLoadsWithoutAField) {
    const QByteArray summaries =
        "<SummaryFields>" + summaryItem(0, "2:Amount") +
        "<SummaryField kind='3' summaryType='6'><summarizedField kind='0' name='Mystery'/>"
        "</SummaryField></SummaryFields>";
    const auto report = loadReport(ordersWithObjects(
        "<CrossTabObject kind='8' name='CrossTab1'>" + summaries +
        "</CrossTabObject><ChartObject kind='7' name='Graph1'>" + summaries + "</ChartObject>"));
    EXPECT_EQ(liveRuntimeObjects(), 0);
    const auto& crossTab = objectAt<tvCrossTabObject>(*report, 1);
    const auto& chart = objectAt<tvGraphObject>(*report, 2);
    EXPECT_EQ(definitionNames(crossTab.summaryFields),
              QStringList({"CrossTab1-1: Sum of Amount", "CrossTab1-2: Count of "}));
    EXPECT_EQ(definitionNames(chart.summaryFields),
              QStringList({"Graph1-1: Sum of Amount", "Graph1-2: Count of "}));
    EXPECT_EQ(crossTab.summaryFields.Item(2).summarizedField, nullptr);
    EXPECT_EQ(chart.summaryFields.Item(2).summarizedField, nullptr);
}
