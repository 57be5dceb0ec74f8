#include "app/platform/fake/FakeServices.h"
#include "registration/Registration.h"
#include "registration/Report.h"
#include "bindings/Cp1251.h"
#include "MapFields.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace plivona;
using plivona::test::MapFields;
using plivona::test::TempDir;

namespace {

class RecordingReportWindow : public ReportWindow {
public:
    explicit RecordingReportWindow(FakeServices& services) : m_services(services) {}
    Lines lines;
    void setReportLines(const Lines& l) override
    {
        lines = l;
        m_services.calls.push_back("report filled");
    }
    void showModal() override
    {
        // Every hotkey is withdrawn before the window shows.
        registeredWhenShown = m_services.registered.size();
        m_services.calls.push_back("report shown");
    }
    // Stays 99 without a showing, so a window that never opened fails a check for 0.
    std::size_t registeredWhenShown = 99;

private:
    FakeServices& m_services;
};

// Members are built in this order and destroyed in reverse: window and registration take
// references to what stands above them, and registration goes before the window it points to.
struct RegistrationTest : testing::Test {
    FakeServices services;
    MapFields fields;
    TempDir dir;
    RecordingReportWindow window{services};
    Registration registration{services, fields, [] { return std::string("15.12.2026 11:00:00"); }};

    RegistrationTest()
    {
        fields.unbindAll();
        registration.setReportWindow(&window);
        registration.setReportFolder(dir.path().string() + "/");
    }
    void bind(const char* mod, const char* modText, const char* key, const char* keyText)
    {
        fields.texts[mod] = modText;
        fields.texts[key] = keyText;
    }
};

} // namespace

TEST_F(RegistrationTest, AllUnboundRegistersOnlyTheInfoHotkey)
{
    fields.texts["Edit2"] = "/bin/true";
    fields.texts["Edit11"] = "https://example.org";
    EXPECT_TRUE(registration.RegisterAll(false));
    EXPECT_TRUE(registration.hotkeysActive());
    ASSERT_EQ(services.registered.size(), 1u);
    // Mask 7 is Alt 1 + Ctrl 2 + Shift 4, and 13 is the Return key.
    EXPECT_EQ(services.registered.at(319), std::make_pair(7u, 13));
    for (bool ok : registration.slotOk())
        EXPECT_TRUE(ok);
    // Unbound targets are emptied, also in the quiet form; no box shown.
    EXPECT_EQ(fields.text("Edit2"), "");
    EXPECT_EQ(fields.text("Edit11"), "");
    EXPECT_TRUE(services.boxes.empty());
}

TEST_F(RegistrationTest, LoudSuccessRegistersInOrderWithKeyBeforeModifierCodes)
{
    bind("ComboBox1", "Ctrl", "ComboBox2", "A");
    bind("ComboBox27", "Нет", "ComboBox28", "F5"); // modifier "Нет" with a key is bound
    bind("ComboBox30", "Shift+Ctr", "ComboBox32", "F12");
    EXPECT_TRUE(registration.RegisterAll(true));
    // Each entry reads id, modifier mask, key code: 367 6 123 is Ctrl 2 + Shift 4 with F12.
    // Comparing the whole list also shows that unbound slots cause no call.
    EXPECT_EQ(services.callsStartingWith("register"),
              (std::vector<std::string>{"register 15 2 65", "register 319 7 13",
                                        "register 335 0 116", "register 367 6 123"}));
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].text, " Кнопки успешно установленны! ");
    EXPECT_EQ(services.boxes[0].caption, "  Plivona");
    EXPECT_EQ(services.boxes[0].icon, BoxIcon::Information);
    EXPECT_EQ(services.boxes[0].owner, BoxOwner::None);
}

// For a command slot the check box alone says whether it is registered. Checked with "Нет" in both
// fields it is still sent, as 0 0, which the fake accepts without holding anything; unchecked,
// Alt+Q is dropped and both fields are rewritten.
TEST_F(RegistrationTest, CommandSwitchDecidesWhateverTheFieldsRead)
{
    fields.checks["CheckBox1"] = true;
    bind("ComboBox9", "Shift", "ComboBox14", "K");
    fields.checks["CheckBox2"] = true; // fields "Нет" and "Нет": codes 0 and 0
    bind("ComboBox11", "Alt", "ComboBox16", "Q");
    fields.checks["CheckBox3"] = false; // unchecked: rewritten to "Нет"
    registration.RegisterAll(false);
    EXPECT_EQ(services.callsStartingWith("register 143"), std::vector<std::string>{"register 143 4 75"});
    EXPECT_EQ(services.callsStartingWith("register 159"), std::vector<std::string>{"register 159 0 0"});
    EXPECT_TRUE(services.callsStartingWith("register 271").empty());
    EXPECT_EQ(fields.text("ComboBox11"), "Нет");
    EXPECT_EQ(fields.text("ComboBox16"), "Нет");
    // No combination at all registers nothing and fails nothing.
    for (bool ok : registration.slotOk())
        EXPECT_TRUE(ok);
    EXPECT_TRUE(registration.hotkeysActive());
    EXPECT_EQ(services.registered.count(159), 0u);
    EXPECT_EQ(services.registered.at(143), std::make_pair(4u, 75));
}

TEST_F(RegistrationTest, DuplicateCombinationFailsTheWholePassLoudly)
{
    bind("ComboBox3", "Alt", "ComboBox4", "B");   // LaunchSection 2, id 31
    bind("ComboBox29", "Alt", "ComboBox31", "B"); // OpenSection 5, id 351: same combination
    bind("ComboBox19", "Ctrl", "ComboBox23", "C");
    // The attempts are the two Alt+B slots, Ctrl+C and the information hotkey, which makes four
    // calls. The refusal of the second Alt+B alone takes the other three down again.
    EXPECT_FALSE(registration.RegisterAll(true));
    EXPECT_FALSE(registration.hotkeysActive());
    EXPECT_TRUE(services.registered.empty());
    // Counted inside showModal, since after the pass the map is empty whichever came first.
    EXPECT_EQ(window.registeredWhenShown, 0u);

    const auto& ok = registration.slotOk();
    EXPECT_TRUE(ok[1]);   // the earlier one was accepted
    EXPECT_FALSE(ok[15]); // the later one refused
    // The pass goes on after a refusal: the last slot was still tried.
    EXPECT_EQ(services.callsStartingWith("register").size(), 4u);

    // Failure box, then the report, then the withdrawal, then the window.
    std::vector<std::string> order;
    // rfind with position 0 matches only at the start, so this is a prefix test. Ids 15 and 367
    // are not bound in this test, which shows that unbound ids are withdrawn too.
    for (const auto& call : services.calls)
        if (call.rfind("box", 0) == 0 || call.rfind("report", 0) == 0 || call == "unregister 15" ||
            call == "unregister 367")
            order.push_back(call);
    EXPECT_EQ(order, (std::vector<std::string>{"box   Plivona|    Ошибка в установке кнопок!    ",
                                               "report filled", "unregister 15", "unregister 367",
                                               "report shown"}));
    EXPECT_EQ(services.boxes[0].icon, BoxIcon::Error);
    // Rows of the open section start at index 20, so its fifth row is 20 + 4 = 24.
    EXPECT_EQ(window.lines[24], AddReportRow("5", "Alt", "B", "Глюк !!!"));
}

TEST_F(RegistrationTest, QuietFailureShowsNothingAndLeavesNothingRegistered)
{
    services.heldElsewhere.insert({2, 68}); // Ctrl+D held by another program
    bind("ComboBox5", "Ctrl", "ComboBox6", "D");
    EXPECT_FALSE(registration.RegisterAll(false));
    EXPECT_TRUE(services.boxes.empty());
    EXPECT_TRUE(services.registered.empty());
    EXPECT_EQ(services.callsStartingWith("report").size(), 0u);
    EXPECT_FALSE(registration.slotOk()[2]);
}

TEST_F(RegistrationTest, InfoHotkeyHeldBySecondCopyFailsWithLine28)
{
    services.heldElsewhere.insert({7, 13});
    EXPECT_FALSE(registration.RegisterAll(true));
    ASSERT_GE(window.lines.size(), 32u);
    EXPECT_EQ(window.lines[27], "Инициализация: Глюк !!! <Написать на мыло>");
    // First and last row of each of the three sections: the refused information hotkey must not
    // mark a binding as failed.
    for (int row : {4, 8, 12, 16, 20, 25})
        EXPECT_NE(window.lines[row].find("Впоряде"), std::string::npos) << row;
}

TEST_F(RegistrationTest, UnknownNameIsRefusedNotRegisteredAsNoKey)
{
    // Names are matched with their case, so "ctrl" is unknown. Passing it on as code 0 would
    // register A without a modifier.
    bind("ComboBox7", "ctrl", "ComboBox8", "A");
    EXPECT_FALSE(registration.RegisterAll(false));
    EXPECT_FALSE(registration.slotOk()[3]);
    // An empty key name is unknown too and differs from "Нет", which means no key.
    bind("ComboBox7", "Ctrl", "ComboBox8", "");
    EXPECT_FALSE(registration.RegisterAll(false));
    EXPECT_FALSE(registration.slotOk()[3]);
}

TEST_F(RegistrationTest, UnregisterWithdrawsEveryIdInRegistrationOrderEvenWhenOff)
{
    registration.UnregisterAll(true);
    const std::vector<std::string> withdrawn = services.callsStartingWith("unregister");
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].text, "  Кнопки отключены!  ");
    EXPECT_EQ(services.boxes[0].caption, "  Plivona");

    // With every binding on, registration names all seventeen ids once each,
    // in the order in which they were withdrawn.
    char key = 'A';
    for (const auto& slot : kSlots) {
        if (slot.section == Section::Info)
            continue;
        // Sixteen slots get Ctrl with A to P, so no two collide; the seventeenth id is the
        // information hotkey, skipped above.
        fields.texts[std::string(slot.modifierField)] = "Ctrl";
        fields.texts[std::string(slot.keyField)] = std::string(1, key++);
        // Without the check box the pass would rewrite the combination to "Нет" and skip the id.
        if (slot.section == Section::Command)
            fields.checks[std::string(slot.targetField)] = true;
    }
    ASSERT_TRUE(registration.RegisterAll(false));
    std::vector<std::string> registeredIds;
    // "register " is 9 characters long: in "register 15 2 65" the next space is at 11, so 2
    // characters are taken and the id is 15.
    for (const std::string& call : services.callsStartingWith("register "))
        registeredIds.push_back("unregister " + call.substr(9, call.find(' ', 9) - 9));
    EXPECT_EQ(registeredIds.size(), 17u);
    EXPECT_EQ(withdrawn, registeredIds);

    // Copied before the withdrawal, which must leave the flags as the pass set them.
    const auto slotOk = registration.slotOk();
    registration.UnregisterAll(false);
    EXPECT_FALSE(registration.hotkeysActive());
    EXPECT_EQ(registration.slotOk(), slotOk);
    EXPECT_TRUE(services.registered.empty());
}

TEST(Report, RowsAreComposedBlankForBlank)
{
    struct Case {
        const char *index, *modifier, *key, *result, *row;
    };
    // The padding is part of the format: 8 spaces, a one-digit index, 7 spaces and a bar are 17
    // characters, "  Ctrl+A  |  " adds 13 and "Впоряде" 7. Empty names leave just the plus sign.
    const Case cases[] = {
        {"1", "Ctrl", "A", "Впоряде", "        1       |  Ctrl+A  |  Впоряде"},
        {"3", "Shift+Alt", "F10", "Глюк !!!", "        3       |  Shift+Alt+F10  |  Глюк !!!"},
        {"6", "Нет", "Нет", "Впоряде", "        6       |  Нет+Нет  |  Впоряде"},
        {"2", "", "", "Глюк !!!", "        2       |  +  |  Глюк !!!"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AddReportRow(c.index, c.modifier, c.key, c.result), c.row);
    // "Ctrl" + "A" with "Впоряде" is 37 characters.
    EXPECT_EQ(Cp1251::length(AddReportRow("1", "Ctrl", "A", "Впоряде")), 37u);
}

TEST_F(RegistrationTest, ReportFileHoldsLines1To31AndTheWindowOneMore)
{
    // As a signed number this would print -268435450 instead of 4026531846.
    services.version = 0xF0000006; // top bit set: written unsigned
    bind("ComboBox1", "Ctrl", "ComboBox2", "A");
    bind("ComboBox22", "Ctrl", "ComboBox26", "A"); // OpenSection 4 clashes with LaunchSection 1
    ASSERT_FALSE(registration.RegisterAll(true));

    const Lines expected{
        "Plivona V1.1->Проверка->От:15.12.2026 11:00:00",
        "System: 4026531846",
        "Раздел: Запуск программ.",
        "Индекс  |  Кнопка  |  Результат",
        "        1       |  Ctrl+A  |  Впоряде",
        "        2       |  Нет+Нет  |  Впоряде",
        "        3       |  Нет+Нет  |  Впоряде",
        "        4       |  Нет+Нет  |  Впоряде",
        "        5       |  Нет+Нет  |  Впоряде",
        "",
        "Раздел: Стандартные команды.",
        "Индекс | Кнопка | Результат",
        "        1       |  Нет+Нет  |  Впоряде",
        "        2       |  Нет+Нет  |  Впоряде",
        "        3       |  Нет+Нет  |  Впоряде",
        "        4       |  Нет+Нет  |  Впоряде",
        "        5       |  Нет+Нет  |  Впоряде",
        "",
        "Раздел: Открытие папок и интернет страниц.",
        "Индекс | Кнопка | Результат",
        "        1       |  Нет+Нет  |  Впоряде",
        "        2       |  Нет+Нет  |  Впоряде",
        "        3       |  Нет+Нет  |  Впоряде",
        "        4       |  Ctrl+A  |  Глюк !!!",
        "        5       |  Нет+Нет  |  Впоряде",
        "        6       |  Нет+Нет  |  Впоряде",
        "",
        "Инициализация: Впоряде",
        "",
        "Итог->Кнопки не прописаны !!!",
        "Читайте раздел помощь.",
        "В край писать на мыло.",
    };
    EXPECT_EQ(window.lines, expected);
    // The file is in code page 1251 with CR LF after each line, the last included.
    std::string file;
    for (std::size_t i = 0; i < 31; ++i)
        file += *Cp1251::encode(expected[i]) + "\r\n";
    EXPECT_EQ(dir.read("error.pvo"), file);

    // A second failure replaces both.
    bind("ComboBox22", "Alt", "ComboBox26", "Z");
    services.heldElsewhere.insert({1, 90});
    ASSERT_FALSE(registration.RegisterAll(true));
    EXPECT_EQ(window.lines[23], "        4       |  Alt+Z  |  Глюк !!!");
    EXPECT_EQ(window.lines[4], "        1       |  Ctrl+A  |  Впоряде");
    EXPECT_NE(dir.read("error.pvo").find("Alt+Z"), std::string::npos);
    // \xC3 is the first letter of "Глюк" in code page 1251: no row may still call Ctrl+A failed.
    EXPECT_EQ(dir.read("error.pvo").find("Ctrl+A  |  \xC3"), std::string::npos);
}

TEST_F(RegistrationTest, UnwritableReportStillWithdrawsAndShowsTheWindow)
{
    // This folder is never created, so the file cannot be opened there.
    registration.setReportFolder(dir.path().string() + "/missing/");
    services.heldElsewhere.insert({7, 13});
    bind("ComboBox1", "Ctrl", "ComboBox2", "A");
    EXPECT_FALSE(registration.RegisterAll(true));
    EXPECT_TRUE(services.registered.empty());
    EXPECT_EQ(services.callsStartingWith("report shown").size(), 1u);
    ASSERT_EQ(window.lines.size(), 33u);
    EXPECT_EQ(window.lines[31], "В край писать на мыло.");
    EXPECT_NE(window.lines.back().find("error.pvo"), std::string::npos);
}

// A backend that refuses every combination (a session without a way to bind
// hotkeys) fails the loud pass, and the failure box and the window say why in
// one added line; error.pvo holds the same 31 lines as for any other refusal.
TEST_F(RegistrationTest, RefusingBackendSaysWhyInTheBoxAndWindowButNotTheFile)
{
    bind("ComboBox1", "Ctrl", "ComboBox2", "A");
    bind("ComboBox19", "Alt", "ComboBox23", "F9");

    // The same slots refused because others hold their combinations.
    services.heldElsewhere = {{2, 65}, {1, 120}, {7, 13}};
    ASSERT_FALSE(registration.RegisterAll(true));
    // Kept from the first pass as a baseline, since the next pass rewrites the file and the window
    // lines. The three held pairs are Ctrl+A, Alt+F9 and the information hotkey, the same
    // combinations that the refusal hits next.
    const std::string heldFile = dir.read("error.pvo");
    const Lines heldLines = window.lines;
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].text, "    Ошибка в установке кнопок!    ");

    services.heldElsewhere.clear();
    // A text here makes the fake refuse whatever is asked, and the same text comes back as the
    // reason.
    services.refusal = "Здесь кнопки не прописать.";
    services.boxes.clear();
    ASSERT_FALSE(registration.RegisterAll(true));
    EXPECT_FALSE(registration.hotkeysActive());
    EXPECT_TRUE(services.registered.empty());
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].text, "    Ошибка в установке кнопок!    \nЗдесь кнопки не прописать.");
    EXPECT_EQ(services.boxes[0].caption, "  Plivona");
    EXPECT_EQ(services.boxes[0].icon, BoxIcon::Error);

    // The reason follows the 32 lines in the window, giving 33, while the file must not change.
    Lines expected = heldLines;
    expected.push_back("Здесь кнопки не прописать.");
    EXPECT_EQ(window.lines, expected);
    EXPECT_EQ(dir.read("error.pvo"), heldFile);

    // Where the file cannot be written either, that stays the last line.
    registration.setReportFolder(dir.path().string() + "/missing/");
    ASSERT_FALSE(registration.RegisterAll(true));
    // 32 report lines, the reason, then the write failure: 34.
    ASSERT_EQ(window.lines.size(), 34u);
    EXPECT_EQ(window.lines[32], "Здесь кнопки не прописать.");
    EXPECT_EQ(window.lines[33], ReportFileFailedLine());
}

// Where the compositor's own bindings press the keys (plivona --press on a
// desktop with no global shortcuts), every pass fails and withdraws its
// keys; only the user's switching off, loud or quiet, tells the backend to
// stop taking those presses.
TEST_F(RegistrationTest, OnlyTheUsersSwitchOffStopsPressesFromOutside)
{
    services.refusal = "Здесь кнопки не прописать.";
    const struct {
        const char* what;
        std::function<void()> act;
        bool switchedOff;
    } cases[] = {
        {"a failed loud pass", [&] { registration.RegisterAll(true); }, false},
        {"a failed quiet pass", [&] { registration.RegisterAll(false); }, false},
        {"\"Отключить кнопки\"", [&] { registration.UnregisterAll(true); }, true},
        {"a close from outside", [&] { registration.UnregisterAll(false); }, true},
    };
    for (const auto& c : cases) {
        services.calls.clear();
        c.act();
        EXPECT_EQ(services.callsStartingWith("switched off").size(), c.switchedOff ? 1u : 0u) << c.what;
    }
}

// A backend that knows why it refused some combinations of a pass (the user
// turned them off in the desktop) says so in one added line of the loud
// pass's box and window; the refused slot alone is marked, and error.pvo
// keeps its lines.  A pass that succeeds, or a quiet one, says nothing; a
// refusal of everything is the line that counts.
TEST_F(RegistrationTest, PassReasonIsOneAddedLineOfAFailedLoudPass)
{
    bind("ComboBox1", "Ctrl", "ComboBox2", "A");
    bind("ComboBox3", "Alt", "ComboBox4", "B");
    const std::string reason = "Отмеченное сочетание выключено.";
    services.passReason = reason;
    ASSERT_TRUE(registration.RegisterAll(true));
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].text.find(reason), std::string::npos);

    // The same refusal with nothing known about it, then with the reason.
    services.heldElsewhere = {{2, 65}};
    services.passReason.clear();
    registration.UnregisterAll(false);
    ASSERT_FALSE(registration.RegisterAll(true));
    const Lines plainLines = window.lines;
    const std::string plainFile = dir.read("error.pvo");
    services.passReason = reason;
    services.boxes.clear();
    ASSERT_FALSE(registration.RegisterAll(true));
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].text, "    Ошибка в установке кнопок!    \n" + reason);
    Lines expected = plainLines;
    expected.push_back(reason);
    EXPECT_EQ(window.lines, expected);
    EXPECT_EQ(dir.read("error.pvo"), plainFile);
    const auto has = [&](const std::string& row) {
        return std::find(window.lines.begin(), window.lines.end(), row) != window.lines.end();
    };
    EXPECT_TRUE(has(AddReportRow("1", "Ctrl", "A", "Глюк !!!")));
    EXPECT_TRUE(has(AddReportRow("2", "Alt", "B", "Впоряде")));
    EXPECT_NE(plainFile.find(*Cp1251::encode(AddReportRow("1", "Ctrl", "A", "Глюк !!!"))), std::string::npos);

    services.refusal = "Здесь кнопки не прописать.";
    services.boxes.clear();
    ASSERT_FALSE(registration.RegisterAll(true));
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].text, "    Ошибка в установке кнопок!    \nЗдесь кнопки не прописать.");
    EXPECT_EQ(window.lines.back(), "Здесь кнопки не прописать.");

    services.refusal.clear();
    services.boxes.clear();
    EXPECT_FALSE(registration.RegisterAll(false));
    EXPECT_TRUE(services.boxes.empty());
}

TEST_F(RegistrationTest, RefusingBackendFailsEvenWithEveryBindingOffAndQuietlySaysNothing)
{
    services.refusal = "Здесь кнопки не прописать.";
    EXPECT_FALSE(registration.RegisterAll(false)); // the information hotkey is refused too
    // The quiet form drops the reason as well; only the return value and slotOk tell of the
    // refusal.
    EXPECT_TRUE(services.boxes.empty());
    EXPECT_TRUE(services.callsStartingWith("report").empty());
    // Position 13 is the information hotkey in the slot order.
    EXPECT_FALSE(registration.slotOk()[13]);
}

TEST_F(RegistrationTest, HotkeysLostAfterTheirPassFailAsALoudPassAndLeaveTheSetOff)
{
    bind("ComboBox1", "Ctrl", "ComboBox2", "A");
    bind("ComboBox3", "Alt", "ComboBox4", "B");
    ASSERT_TRUE(registration.RegisterAll(false));
    ASSERT_TRUE(services.boxes.empty());

    // The system took back launch 1's hotkey and could not give it again.
    registration.HotkeysLost({kSlots[0].hotkeyId}, "Служба кнопок перезапустилась.");
    EXPECT_FALSE(registration.hotkeysActive());
    EXPECT_TRUE(services.registered.empty());
    EXPECT_EQ(window.registeredWhenShown, 0u);
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].text,
              "    Ошибка в установке кнопок!    \nСлужба кнопок перезапустилась.");
    EXPECT_EQ(services.boxes[0].icon, BoxIcon::Error);
    const auto has = [&](const std::string& row) {
        return std::find(window.lines.begin(), window.lines.end(), row) != window.lines.end();
    };
    EXPECT_TRUE(has(AddReportRow("1", "Ctrl", "A", "Глюк !!!")));
    EXPECT_TRUE(has(AddReportRow("2", "Alt", "B", "Впоряде")));
    EXPECT_EQ(window.lines.back(), "Служба кнопок перезапустилась.");
    EXPECT_NE(
        dir.read("error.pvo").find(*Cp1251::encode(AddReportRow("1", "Ctrl", "A", "Глюк !!!"))),
        std::string::npos);

    // With the set off, a late notice of the same kind shows nothing.
    services.boxes.clear();
    registration.HotkeysLost({kSlots[1].hotkeyId}, "Служба кнопок перезапустилась.");
    EXPECT_TRUE(services.boxes.empty());
}

TEST(Services, HotkeysLostReachTheProgramsHandlerOnly)
{
    FakeServices services;
    services.hotkeysLost({15}, "x"); // no handler yet: nothing happens
    std::vector<int> got;
    std::string why;
    services.setHotkeysLostHandler([&](const std::vector<int>& ids, const std::string& reason) {
        got = ids;
        why = reason;
    });
    services.hotkeysLost({15, 31}, "причина");
    EXPECT_EQ(got, (std::vector<int>{15, 31}));
    EXPECT_EQ(why, "причина");
}

// While a pass waits for the system (a desktop's approval dialog), the
// user's later clicks ask nothing: another pass, a withdrawal, in either
// form.  The waiting pass then ends as the system answers.
TEST_F(RegistrationTest, ClicksWhileAPassWaitsChangeNothing)
{
    bind("ComboBox1", "Ctrl", "ComboBox2", "A");
    struct Click {
        const char* what;
        std::function<bool(Registration&)> click;
    };
    const std::vector<Click> clicks = {
        {"loud pass", [](Registration& r) { return r.RegisterAll(true); }},
        {"quiet pass", [](Registration& r) { return r.RegisterAll(false); }},
        {"loud withdrawal", [](Registration& r) { r.UnregisterAll(true); return false; }},
        {"quiet withdrawal", [](Registration& r) { r.UnregisterAll(false); return false; }},
    };
    for (const Click& click : clicks) {
        SCOPED_TRACE(click.what);
        services.calls.clear();
        services.boxes.clear();
        registration.UnregisterAll(false);
        bool pendingInside = false;
        bool answered = true;
        std::size_t callsBefore = 0;
        services.duringPass = [&] {
            pendingInside = registration.passPending();
            callsBefore = services.calls.size();
            answered = click.click(registration);
            EXPECT_EQ(services.calls.size(), callsBefore);
        };
        EXPECT_TRUE(registration.RegisterAll(true));
        services.duringPass = nullptr;
        EXPECT_TRUE(pendingInside);
        EXPECT_FALSE(answered);
        EXPECT_FALSE(registration.passPending());
        // The one pass bound its set once and said so once.
        EXPECT_EQ(services.callsStartingWith("register 15").size(), 1u);
        EXPECT_EQ(services.registered.count(15), 1u);
        ASSERT_EQ(services.boxes.size(), 1u);
        EXPECT_EQ(services.boxes[0].text, " Кнопки успешно установленны! ");
        EXPECT_TRUE(registration.hotkeysActive());
    }
}

// The program ends while a pass waits: the system is told to give it up,
// and the pass ends with nothing bound, no box, no report; a loud pass
// after it works as before.  Outside a pass nothing is asked.
TEST_F(RegistrationTest, AnAbandonedPassBindsNothingAndShowsNothing)
{
    bind("ComboBox1", "Ctrl", "ComboBox2", "A");
    registration.AbandonPass();
    EXPECT_TRUE(services.callsStartingWith("abandon").empty());

    for (bool loud : {true, false}) {
        SCOPED_TRACE(loud ? "loud" : "quiet");
        services.calls.clear();
        services.duringPass = [&] { registration.AbandonPass(); registration.AbandonPass(); };
        EXPECT_FALSE(registration.RegisterAll(loud));
        services.duringPass = nullptr;
        EXPECT_EQ(services.callsStartingWith("abandon pass").size(), 1u);
        EXPECT_TRUE(services.registered.empty());
        EXPECT_FALSE(registration.hotkeysActive());
        EXPECT_TRUE(services.boxes.empty());
        EXPECT_TRUE(services.callsStartingWith("report").empty());
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "error.pvo"));
    }
    EXPECT_TRUE(registration.RegisterAll(true));
    EXPECT_EQ(services.registered.count(15), 1u);
}
