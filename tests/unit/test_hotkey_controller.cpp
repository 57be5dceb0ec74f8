/*
 * Delivers hotkey ids through a fake platform and checks what HotkeyController makes of them: an
 * open call, a pane text, an error box or nothing at all. Tests change the binding fields after
 * the controller exists, so a press has to read its target when it arrives. The fixture holds the
 * fake, the fields and the pane text; the controller works on those same objects and not on
 * copies.
 */
#include "actions/HotkeyController.h"
#include "app/platform/fake/FakeServices.h"
#include "MapFields.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace plivona;
using plivona::test::MapFields;

namespace {

// Binding controls of which one is missing: reading it raises an error.
class MissingControl : public MapFields {
public:
    std::string missing;
    std::string text(std::string_view control) const override
    {
        if (control == missing)
            throw std::logic_error("no control " + missing);
        return MapFields::text(control);
    }
};

struct HotkeyControllerTest : testing::Test {
    FakeServices services;
    MissingControl fields;
    std::string pane = "intro";
    // Declared last so that it is destroyed first, while services, fields and the pane its
    // callback writes to are still alive.
    std::unique_ptr<HotkeyController> controller = std::make_unique<HotkeyController>(
        services, fields, [this](const std::string& text) { pane = text; }, [] { return "now"; });

    const BindingSlot& slotOf(std::string_view target)
    {
        for (const auto& slot : kSlots)
            if (slot.targetField == target)
                return slot;
        throw std::logic_error("no slot");
    }
};

} // namespace

TEST_F(HotkeyControllerTest, RegisteredPressRunsItsBindingWithNoWindow)
{
    fields.unbindAll();
    const BindingSlot& open5 = slotOf("Edit5");
    fields.texts[std::string(open5.modifierField)] = "Ctrl";
    fields.texts[std::string(open5.keyField)] = "F5";
    fields.texts["Edit5"] = "/srv/share";
    ASSERT_TRUE(controller->registration().RegisterAll(false));
    ASSERT_EQ(services.registered.count(open5.hotkeyId), 1u);

    // The second press must change the pane and leave the open list at one entry.
    services.deliverHotkey(open5.hotkeyId);
    services.deliverHotkey(kInfoHotkeyId);
    EXPECT_EQ(services.callsStartingWith("open"), std::vector<std::string>{"open /srv/share|open|1"});
    EXPECT_EQ(pane, AuthorInfoPaneText());
}

TEST_F(HotkeyControllerTest, ErrorOnTheWayIsShownAndTheNextPressWorks)
{
    fields.missing = "Edit3";
    fields.texts["Edit4"] = "/usr/bin/editor";
    services.deliverHotkey(slotOf("Edit3").hotkeyId);
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].caption, "Plivona");
    EXPECT_EQ(services.boxes[0].icon, BoxIcon::Error);
    EXPECT_NE(services.boxes[0].text.find("no control Edit3"), std::string::npos);
    EXPECT_TRUE(services.callsStartingWith("open").empty());

    // The same controller takes this press, so the exception must not have cut it off from the
    // platform.
    services.deliverHotkey(slotOf("Edit4").hotkeyId);
    EXPECT_EQ(services.callsStartingWith("open"), std::vector<std::string>{"open /usr/bin/editor|open|1"});
}

TEST_F(HotkeyControllerTest, NoticesAfterTheControllerIsGoneReachNothing)
{
    fields.texts["Edit1"] = "/bin/true";
    // services outlives the controller here; a notice still tied to it would run on a destroyed
    // object.
    controller.reset();
    services.deliverHotkey(slotOf("Edit1").hotkeyId);
    services.deliverHotkey(kInfoHotkeyId);
    EXPECT_TRUE(services.calls.empty());
    EXPECT_EQ(pane, "intro");
}
