// The store answers every query and finds every field without searching the document; these tests hold
// its answers against the XPath each query stands for, evaluated on a twin of the document, on stores with
// what hand-edited files hold: ids twice, odd ids, fields missing or twice, mixed content, templates.
#include "core/ArrayMax.h"
#include "core/File.h"
#include "core/Globals.h"
#include "core/Items.h"
#include "core/MeetingTimes.h"
#include "core/XML.h"
#include "tests/support/CoreObjects.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakePrompter.h"
#include "tests/support/TestEnv.h"

#include <QRandomGenerator>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

// The fixed day every query is asked about; oddItem dates such as "20261206" and "20261208" sit
// one day either side, so the queries for yesterday and tomorrow also find items.
const QDate Today(2026, 12, 7);

// One pick of list, at random.
template <class T> const T& pick(QRandomGenerator& rng, const std::initializer_list<T>& list) {
    // rng.bounded(n) gives 0 to n-1, so any entry may come; an entry listed more than once is
    // picked more often, as the plain id form is, three times in seventeen.
    return *(list.begin() + rng.bounded(static_cast<int>(list.size())));
}

// A null content leaves the element out and a non-null empty one gives a self-closing tag, so
// element("period", "2") is "<period>2</period>", element("period", "") is "<period/>" and
// element("period", none) is nothing: the pick lists hold both "" and none to test an empty field
// against a missing one.
QByteArray element(const QByteArray& name, const QByteArray& content) {
    return content.isNull()    ? QByteArray()
           : content.isEmpty() ? "<" + name + "/>"
                               : "<" + name + ">" + content + "</" + name + ">";
}

// An item as a hand-edited file may hold it. A null text leaves the element out.
QByteArray oddItem(QRandomGenerator& rng) {
    // Null, unlike the empty "" literal, so element() drops the field altogether.
    const QByteArray none;
    // Ids fall in 1 to 15, so 24 items share ids often and the checks in expectSameAnswers, run
    // over ids -1 to 16, meet duplicates.
    const QByteArray n = QByteArray::number(rng.bounded(1, 16));
    QByteArray ids = pick<QByteArray>(
        rng, {"<id>" + n + "</id>", "<id>" + n + "</id>", "<id>" + n + "</id>", "<id> " + n + "</id>",
              "<id>0" + n + "</id>", "<id>" + n + ".0</id>", "<id>abc</id>", "<id/>",
              "<id>3</id><id>" + n + "</id>", "<id><![CDATA[" + n + "]]></id>",
              "<id><!--first-->" + n + "</id>", "", "<id>-3</id>", "<id>0</id>",
              // Instructions and comments named like a field are no fields.
              "<?id 7?><id>" + n + "</id>", "<!--id 7--><id>" + n + "</id>", "<?id " + n + "?>"});
    // Besides today and its neighbours, the days carry a leading space, a trailing CR LF, seven
    // digits or letters, none of which equals a day string, so exact-match queries must skip them.
    const QByteArray day = pick<QByteArray>(rng, {"20261207", "20261207", "20261206", "20261208", "20261130",
                                                  " 20261207", "20261206\r\n", "2026120", "abc", "", none});
    // One item in eight gets a processing instruction named date ahead of its field, and one in
    // eight a second date element, so the first real date decides what is read.
    const QByteArray date = (rng.bounded(8) == 0 ? "<?date 20261207?>" : "") + element("date", day) +
                            (rng.bounded(8) == 0 ? element("date", "20261206") : "");
    // The titles cover an empty title, mixed content, CDATA with an entity, an instruction ahead
    // of the title and an instruction with no title element at all.
    const QByteArray title =
        pick<QByteArray>(rng, {"<title>Buy milk</title>", "<title>Milkman call</title>", "<title/>",
                               "<title>Mi<b>lk</b>man</title>", "<title><![CDATA[a < b]]> &amp; c</title>",
                               "<?title not this?><title>After a pi</title>",
                               "<?title Milk pi?><title>Bread</title>", "<?title Milkman?>", ""});
    // Periods with leading whitespace, a decimal point or letters never equal "1" to "4" as
    // strings, so the period queries find none of them.
    const QByteArray period =
        (rng.bounded(8) == 0 ? "<?period 1?><?p?>" : "") +
        element("period", pick<QByteArray>(rng, {"1", "2", "3", "4", " 2", "\t1", "2.0", "", "x", none}));
    // "True" with a capital is not 'false' for the undone query, yet meetingsOn and the twin's
    // expectation count it as done, since that side compares without case.
    const QByteArray done = pick<QByteArray>(
        rng, {"<done>false</done>", "<done>false</done>", "<done>true</done>", "<done>True</done>", "<done/>",
              "", "<done>true</done><done>false</done>", "<?done false?><done>true</done>"});
    const QByteArray type =
        (rng.bounded(8) == 0 ? "<?type Meeting?>" : "") +
        element("type", pick<QByteArray>(rng, {"Task", "Task", "Meeting", "task", "", none}));
    // A processing instruction or a comment named like the meeting time can come before the
    // element; "9:00" differs from "09:00" as text.
    const QByteArray time =
        pick<QByteArray>(rng, {"", "", "<?meetingtime 09:00?>", "<!--meetingtime 09:00-->"}) +
        element("meetingtime", pick<QByteArray>(rng, {"09:00", "9:00", "10:30", "", none}));
    const QByteArray project = (rng.bounded(8) == 0 ? "<?project 1?>" : "") +
                               element("project", pick<QByteArray>(rng, {"0", "1", "2", " 1", none}));
    const QByteArray status = element("status", pick<QByteArray>(rng, {"", "done", "started", none}));
    // A tag in a section or a comment is no element.
    const QByteArray note =
        rng.bounded(6) == 0 ? "<note><![CDATA[<item>]]><!-- <root> --></note>" : "<note>n</note>";
    // Every item carries now, estimate, donedate, obj1 and obj3 with fixed values; half carry a
    // timeleft and half an empty obj2, so both fields are read present and absent. obj3 is always
    // "D", which cloneOnTwin reads to date a copy the next day.
    return "<item>" + ids + "<now>2026-12-01 08:00:00</now>" + date + title + period +
           "<estimate>30</estimate>" + status + done + "<donedate>NotDone</donedate>" + note + type +
           "<obj1>o</obj1>" + (rng.bounded(2) ? "<timeleft>5</timeleft>" : "<obj2/>") + "<obj3>D</obj3>" +
           time + project + "</item>";
}

// A store of templates and odd items; with nested, one item (id 99) holds a list of items in its note.
QByteArray oddStore(QRandomGenerator& rng, bool nested, int count = 24) {
    // The store opens with both templates, each on its own CR LF line, as the program writes its
    // own file.
    QByteArray text = "<root>\r\n" + Items::TaskTemplate + "\r\n" + Items::MeetingTemplate + "\r\n";
    for (int i = 0; i < count; ++i) {
        text += oddItem(rng) + "\r\n";
        // The holder comes after the eleventh odd item; its inner item with id 5 sits under note
        // inside a second root, so "//root/item/id" finds it while "/root/item/id" does not.
        if (nested && i == 10) {
            text +=
                "<item><id>99</id><date>20261207</date><title>Holder</title><period>1</period><note><root>"
                "<item><id>5</id><date>20261207</date><title>Inside</title><period>1</period><type>Task</"
                "type>"
                "<done>false</done></item></root></note><type>Task</type><done>false</done></item>\r\n";
        }
    }
    return text + "</root>";
}

// Each test loads a store from text into the global gItems and parses the same text into twin,
// then asks both the same questions.
class ItemQueries : public ::testing::Test {
protected:
    // A fresh set of core objects for every test, dropped again before the next one.
    void SetUp() override { objects.emplace(); }
    void TearDown() override { objects.reset(); }

    // The store and its twin, both read from text; ahead, the store's file is read ahead as at start.
    void load(const QByteArray& text, bool ahead) {
        // The file is written before the store is made, so the constructor reads this round's
        // text.
        TestEnv::writeFile(env.dataDir() + "items.xml", text);
        // Any store left from the previous round is deleted before the global is set again.
        delete gItems;
        // readAhead runs after the new file is written, so what it reads ahead is this round's
        // text.
        if (ahead) Items::readAhead();
        gItems = new Items();
        // The twin is parsed from the same bytes as the store, not from the store's document, so
        // both start from the file itself.
        ASSERT_TRUE(File::readXMLText(twin, text).ok());
    }

    // When nothing matches, the list holds one empty string rather than no entries, as the checks
    // below and carryOverOnTwin rely on.
    QStringList xpathIds(const QString& xpath) { return gXML->getElementValue(twin, xpath); }
    pugi::xml_node xpathFirst(const QString& xpath) {
        // The first match in document order, or an empty node when nothing matches.
        return twin.select_node(xpath.toUtf8().constData()).node();
    }

    // Every query and every field of the store against the XPath on the twin.
    void expectSameAnswers(const std::string& where) {
        SCOPED_TRACE(where);
        Items& items = *gItems;
        // The two documents must be equal text first, so any mismatch below lies in a query answer
        // and not in what the store holds.
        ASSERT_EQ(File::xmlText(items.document()), File::xmlText(twin));
        // Periods 1 to 4 are asked as strings, so " 2", "\t1" and "2.0" must match no period.
        for (const QDate& d : {Today, Today.addDays(-1), Today.addDays(1)}) {
            const QString day = Items::dateToString(d);
            for (int p = 1; p <= 4; ++p) {
                const QString ps = QString::number(p);
                EXPECT_EQ(items.getMatchingIDs(p, d),
                          xpathIds("//root/item/id[../date='" + day + "'][../period='" + ps + "']"));
                EXPECT_EQ(items.getMatchingUndoneIDs(p, d),
                          xpathIds("//root/item/id[../date='" + day + "'][../period='" + ps +
                                   "'][../done='false']"));
            }
            EXPECT_EQ(items.getMatchingMeetingIDs(d),
                      xpathIds("//root/item/id[../date='" + day + "'][../type='Meeting']"));
            EXPECT_EQ(items.getTimeMatchingMeetingIDs(d, QTime(9, 0)),
                      xpathIds("//root/item/id[../date = '" + day +
                               "' and ../meetingtime = '09:00' and ../type='Meeting']"));
        }
        for (const QDate& d : {Today, Today.addDays(-1)}) {
            // A day's meetings: one for each id the XPath gives, with the first of each field of its own
            // item.
            QStringList expected;
            // pugixml's sort() puts the ids in document order, the order meetingsOn is held to.
            pugi::xpath_node_set ids = twin.select_nodes(
                ("//root/item/id[../date='" + Items::dateToString(d) + "'][../type='Meeting']").toUtf8());
            ids.sort();
            for (const pugi::xpath_node& id : ids) {
                // An id whose value comes out empty stands for no meeting and is skipped.
                const QString value = XML::valuesOf(std::vector<pugi::xml_node>{id.node()}).first();
                if (value.isEmpty()) continue;
                const pugi::xml_node item = id.node().parent();
                const auto first = [&](const char* name) {
                    // "name[1]" is the item's first child element of that name, so an instruction
                    // or comment named like it is passed over; a missing field reads as the text
                    // of an empty node.
                    return XML::textOf(item.select_node((QByteArray(name) + "[1]").constData()));
                };
                const std::optional<QTime> at = readMeetingTime(first("meetingtime"));
                expected << QStringList{value,
                                        at ? at->toString(QStringLiteral("hh:mm")) : QStringLiteral("-"),
                                        first("title"),
                                        first("done").compare("true", Qt::CaseInsensitive) == 0 ? "done"
                                                                                                : "open"}
                                .join(QLatin1Char(' '));
            }
            QStringList meetings;
            for (const Items::Meeting& m : items.meetingsOn(d))
                meetings << QStringList{m.id,
                                        m.time ? m.time->toString(QStringLiteral("hh:mm"))
                                               : QStringLiteral("-"),
                                        m.title, m.done ? "done" : "open"}
                                .join(QLatin1Char(' '));
            EXPECT_EQ(meetings, expected) << Items::dateToString(d).toStdString();
        }
        // Projects 0 to 2 as strings, so " 1" matches none of them.
        for (int project = 0; project <= 2; ++project)
            EXPECT_EQ(items.getProjectMatchingIDs(project),
                      xpathIds("//root/item/id[../project='" + QString::number(project) + "']"));
        // getNewID counts only top-level items and maxID nested ones too; with top-level ids up to
        // 15 the new id is 16, and with no usable id the max falls back to 0, giving 1.
        EXPECT_EQ(items.getNewID(), arrayMax(xpathIds("/root/item/id")).value_or(0) + Integer(1));
        EXPECT_EQ(items.maxID(), arrayMax(xpathIds("//root/item/id")).value_or(0));

        // The search pairs each id the XPath gives with its own item's title, last item first.
        QStringList found;
        // Asked with != against a node set, so an item without any title element is left out.
        pugi::xpath_node_set titled = twin.select_nodes("//root/item/id[../title != '']");
        titled.sort();
        // Walks from the last node down to index 0; testing i-- > 0 stops before the unsigned
        // index wraps.
        for (size_t i = titled.size(); i-- > 0;) {
            const QStringList value = XML::valuesOf(std::vector<pugi::xml_node>{titled[i].node()});
            const QString title = XML::textOf(titled[i].node().parent().select_node("title"));
            // An item with an empty id is skipped; "Buy milk", "Milkman call" and the "Milk run"
            // titles written later match once lowered.
            if (!value.first().isEmpty() && title.toLower().contains(QStringLiteral("milk")))
                found << value.first();
        }
        // Asked in capitals, so the store must match without case; when nothing is found the store
        // is held to a list of one empty string.
        EXPECT_EQ(items.getIDsMatchingString(QStringLiteral("MILK")),
                  found.isEmpty() ? QStringList{QString()} : found);

        // Each field name paired with the store reader that must give the same text as the twin's
        // first such field.
        const std::pair<const char*, std::function<QString(Integer)>> fields[] = {
            {"title", [&](Integer id) { return items.Title(id); }},
            {"date", [&](Integer id) { return Items::dateToString(items.Date_(id)); }},
            {"period", [&](Integer id) { return items.Period(id); }},
            {"done", [&](Integer id) { return items.Done(id); }},
            {"status", [&](Integer id) { return items.getStatus(id); }},
            {"type", [&](Integer id) { return items.Type_(id); }},
            {"meetingtime", [&](Integer id) { return items.MeetingTime(id); }},
            {"project", [&](Integer id) { return items.Project(id); }},
            {"timeleft", [&](Integer id) { return items.TimeLeft(id); }},
            {"obj2", [&](Integer id) { return items.Obj2(id); }},
        };
        // Id 0 is left out; -1 and 16 are asked as well, to check ids that no item or only a new
        // one holds.
        for (int id = -1; id <= 16; ++id) {
            if (id == 0) continue;
            for (const auto& [name, read] : fields) {
                const QString xpath =
                    QStringLiteral("//root/item/%1[../id='%2']").arg(QLatin1String(name)).arg(id);
                QString expected = XML::textOf(pugi::xpath_node(xpathFirst(xpath)));
                // Date_ returns a date, so the twin's text goes through the same round trip;
                // "20261207" stays "20261207".
                if (QByteArray(name) == "date") expected = Items::dateToString(Items::stringToDate(expected));
                EXPECT_EQ(read(id), expected) << name << " of " << id;
            }
        }
    }

    // What each change does to the twin, by the XPath the store's own rule names.
    void setTitleOnTwin(int id, const QString& value) {
        // The twin is changed through the same title XPath the queries use, so the store's write
        // must reach the same nodes.
        gXML->setValue(twin, QStringLiteral("//root/item/title[../id='%1']").arg(id), value);
    }
    void newItemOnTwin(const QString& type, Integer expectedId) {
        const std::optional<Integer> max = arrayMax(xpathIds("/root/item/id"));
        // The new id is the top-level maximum plus one, or 1 when no top-level id gives a number.
        const Integer id = max ? *max + Integer(1) : Integer(1);
        EXPECT_EQ(id, expectedId);
        // The first item of that type, nested ones included; for "Errand" there is none, the twin
        // gains nothing, and the document check then holds the store to adding nothing as well.
        const pugi::xml_node found = xpathFirst("//root/item[type='" + type + "']");
        if (!found) return;
        pugi::xml_node copy = found.parent().append_copy(found);
        gXML->resetNodeValues(copy);
        pugi::xml_node idNode = copy.select_node("id").node();
        // A template or odd item without an id element gets one as its first child.
        if (!idNode) idNode = copy.prepend_child("id");
        XML::setText(idNode, QString::number(id.value()));
    }
    void removeOnTwin(int id) {
        // Only the first item with that id goes, so a duplicate id stays behind on both sides.
        const pugi::xml_node found = xpathFirst(QStringLiteral("//root/item[id='%1']").arg(id));
        if (found) found.parent().remove_child(found);
    }
    void carryOverOnTwin(const QDate& date, int period) {
        const QString day = Items::dateToString(date);
        // XPath 1.0 turns both sides of < and > into numbers, so "20261206" is less than
        // "20261207", dates with letters give NaN and are never carried, and ids such as "abc",
        // "-3" and "0" fail ../id > 0; != 'true' is a string test, so "True" is still carried.
        const QStringList ids = xpathIds("//root/item/id[(../date < '" + day + "' or (../date = '" + day +
                                         "' and ../period < '" + QString::number(period) +
                                         "'))  and ../type='Task' and ../done != 'true' and ../id > 0]");
        // An empty first entry means no id matched, so nothing moves.
        if (ids.first().isEmpty()) return;
        // Every matching id gets today's date and the given period.
        for (const QString& id : ids) {
            gXML->setValue(twin, "//root/item/date[../id='" + id + "']", day);
            gXML->setValue(twin, "//root/item/period[../id='" + id + "']", QString::number(period));
        }
    }
    void cloneOnTwin(int id) {
        // The id is compared unquoted, so as a number: "07", "7.0" and " 7" all match 7 here,
        // unlike the quoted tests elsewhere.
        const pugi::xml_node found = xpathFirst(QStringLiteral("//root/item[id=%1]").arg(id));
        if (!found) return;
        const std::optional<Integer> max = arrayMax(xpathIds("/root/item/id"));
        const QString next = QString::number((max ? *max + Integer(1) : Integer(1)).value());
        // The source's obj3 code and date, read before the copy is made, since the copy shares
        // them.
        const QString code =
            XML::textOf(pugi::xpath_node(xpathFirst(QStringLiteral("//root/item/obj3[../id='%1']").arg(id))));
        const QDate day = Items::stringToDate(XML::textOf(
            pugi::xpath_node(xpathFirst(QStringLiteral("//root/item/date[../id='%1']").arg(id)))));
        pugi::xml_node copy = found.parent().append_copy(found);
        pugi::xml_node idNode = copy.select_node("id").node();
        if (!idNode) idNode = copy.prepend_child("id");
        XML::setText(idNode, next);
        auto write = [&](const char* name, const QString& value) {
            // Only fields the copy already has are written; a missing one is not made.
            if (const pugi::xml_node target =
                    xpathFirst(QStringLiteral("//item/%1[../id='%2']").arg(QLatin1String(name), next)))
                XML::setText(target, value);
        };
        write("status", QString());
        write("now", Items::nowText(clock.now()));
        write("timeleft", QString());
        // An obj3 of "D" dates the copy a day after its source, so 20261207 becomes 20261208; any
        // other code gets the zero date.
        write("date", Items::dateToString(code == "D" ? day.addDays(1) : Items::zeroDate()));
    }

    TestEnv env;
    std::optional<CoreObjects> objects;
    FakePrompter prompts;
    // The fake clock stands at Today, 09:00, and is what the clone writes as now.
    FakeClock clock{QDateTime(Today, QTime(9, 0))};
    pugi::xml_document twin;
};

} // namespace

TEST_F(ItemQueries, EveryAnswerIsTheXPathsOnStoresAsHandsLeaveThem) {
    // The last store is a large one, read ahead beside the start.
    for (int round = 0; round < 21; ++round) {
        // Seeds 1 to 21, so each round's store is the same on every run.
        QRandomGenerator rng(static_cast<quint32>(round + 1));
        // Rounds 4, 9, 14 and 19 hold the nested holder; round 20 does not.
        const bool nested = round % 5 == 4;
        QByteArray text = oddStore(rng, nested, round == 20 ? 6000 : 24);
        // (A tag in a note has the whole file looked through, one item after another.)
        if (round == 20) text.replace("<note><![CDATA[<item>]]><!-- <root> --></note>", "<note>n</note>");
        // Even rounds read the file ahead, round 20 among them.
        load(text, round % 2 == 0);
        const std::string store =
            "store " + std::to_string(round) + (nested ? " (items inside an item)" : "");
        expectSameAnswers(store);
        if (round == 20) {
            // The large store gets only one removal before its round ends.
            gItems->removeItem(7);
            removeOnTwin(7);
            expectSameAnswers(store + ", removed 7");
            continue;
        }

        for (int i = 0; i < 3; ++i) {
            // A random id may be on no item, on one or on several; both sides must then change the
            // same nodes or none.
            const int id = rng.bounded(1, 16);
            gItems->setTitle(QStringLiteral("Milk run %1").arg(i), id);
            setTitleOnTwin(id, QStringLiteral("Milk run %1").arg(i));
        }
        expectSameAnswers(store + ", titles written");

        for (const QString& type :
             {QStringLiteral("Task"), QStringLiteral("Meeting"), QStringLiteral("Errand")}) {
            const Integer id = gItems->newItem(type);
            // newItemOnTwin also checks that the store handed out the id the twin's rule gives.
            newItemOnTwin(type, id);
        }
        expectSameAnswers(store + ", new items");

        gItems->moveUndoneItems(Today, 3, QStringLiteral("Task"));
        carryOverOnTwin(Today, 3);
        expectSameAnswers(store + ", carried over");

        for (int i = 0; i < 2; ++i) {
            const int id = rng.bounded(1, 16);
            // Each clone is checked, then its source removed, so the next pick may meet an id held
            // only by the clone.
            gItems->CloneRepetitiveTask(id);
            cloneOnTwin(id);
            expectSameAnswers(store + ", repeated " + std::to_string(id));
            gItems->removeItem(id);
            removeOnTwin(id);
            expectSameAnswers(store + ", removed " + std::to_string(id));
        }
        if (nested) {
            gItems->removeItem(99);
            removeOnTwin(99);
            expectSameAnswers(store + ", the holder removed");
        }
    }
}
