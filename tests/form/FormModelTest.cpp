// The form model without a display: lookup, frames, notifications, events, lists and options.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "form/Form.h"

namespace vek {
namespace {

FormDef SampleDef() {
    return FormDef{
        .name = "frmSample",
        .caption = "Sample",
        .width = 6000,
        .height = 4000,
        .elements = {
            {.name = "lblMins", .kind = ElementKind::Label, .caption = "3"},
            {.name = "lblSecs", .kind = ElementKind::Label, .caption = "00"},
            {.name = "txtName", .kind = ElementKind::TextBox},
            {.name = "cmdConnect", .kind = ElementKind::Button, .caption = "Connect"},
            {.name = "chkBlack", .kind = ElementKind::CheckBox, .value = 1},
            {.name = "bout3",
             .kind = ElementKind::TextBox,
             .left = 2220,
             .top = 780,
             .width = 375,
             .height = 375,
             .count = 8,
             .dx = 420},
            {.name = "PoolNum",
             .kind = ElementKind::Label,
             .left = 120,
             .count = 3,
             .dy = 420,
             .captions = {"1", "2", "3"}},
            {.name = "SoundCombo", .kind = ElementKind::ComboBox, .top = 595, .index = 0},
            {.name = "SoundCombo", .kind = ElementKind::ComboBox, .top = 1855, .index = 3},
            {.name = "fraTeamA",
             .kind = ElementKind::Frame,
             .left = 1000,
             .top = 500,
             .width = 2000,
             .height = 2000,
             .caption = "Team A",
             .children =
                 {
                     {.name = "NameA",
                      .kind = ElementKind::TextBox,
                      .left = 100,
                      .top = 200,
                      .count = 2,
                      .dy = 300},
                     {.name = "optA1", .kind = ElementKind::OptionButton, .value = 1},
                     {.name = "optA2", .kind = ElementKind::OptionButton},
                 }},
            {.name = "optW1", .kind = ElementKind::OptionButton, .value = 1},
            {.name = "optW2", .kind = ElementKind::OptionButton},
            {.name = "lstBoutList", .kind = ElementKind::List, .items = {"1 vs 2", "3 vs 4"}},
            {.name = "cboSorted",
             .kind = ElementKind::ComboBox,
             .items = {"b", "C", "a"},
             .sorted = true},
            {.name = "cboList",
             .kind = ElementKind::ComboBox,
             .items = {"378", "278"},
             .listIndex = 0,
             .comboStyle = ComboStyle::DropDownList},
            {.name = "sldVolume", .kind = ElementKind::Slider, .value = 7, .min = 0, .max = 10},
            {.name = "shpDot", .kind = ElementKind::Shape, .fill = 0x00FFFF},
        }};
}

struct Recorder {
    explicit Recorder(Form& form) {
        form.Subscribe([this](const Change& change) { changes.push_back(change); });
    }
    std::vector<Change> changes;
};

TEST(FormLookup, NamesIgnoreLetterCaseAndArraysTakeAnIndex) {
    Form form(SampleDef());
    EXPECT_EQ(form.Element("LBLMINS").Id(), form.Element("lblmins").Id());
    EXPECT_EQ(form.Element("Bout3(4)").Id(), form.Element("BOUT3", 4).Id());
    EXPECT_EQ(form.Element("bout3", 4).Left(), 2220 + 4 * 420);
    EXPECT_EQ(form.Element("PoolNum(2)").Caption(), "3");
    EXPECT_EQ(form.Element("PoolNum", 2).Top(), 840);
    EXPECT_TRUE(form.Element("SoundCombo", 3).Exists());
    EXPECT_FALSE(form.Element("SoundCombo", 1).Exists());
    std::vector<int> indices;
    for (const Element& e : form.Array("soundcombo")) indices.push_back(e.Index());
    EXPECT_EQ(indices, (std::vector<int>{0, 3}));
    EXPECT_EQ(form.Array("bout3").size(), 8u);
}

TEST(FormLookup, MissingElementsDoNothingAndReadDefaults) {
    Form form(SampleDef());
    Recorder recorder(form);
    bool fired = false;
    form.On("lblNowhere", Event::Click, [&] { fired = true; });
    for (const char* name : {"lblNowhere", "bout3(8)", "bout3", "lblMins(0)", "bout3(x)", ""}) {
        SCOPED_TRACE(name);
        Element missing = form.Element(name);
        EXPECT_FALSE(missing.Exists());
        missing.SetCaption("x");
        missing.SetVisible(false);
        missing.SetForeColour(0xFF0000);
        missing.AddItem("x");
        missing.SetValue(1);
        missing.SetFocus();
        missing.BringToFront();
        EXPECT_EQ(missing.Caption(), "");
        EXPECT_EQ(missing.ListCount(), 0);
        EXPECT_EQ(missing.List(0), "");
        EXPECT_EQ(missing.FindItem("x"), -1);
        EXPECT_FALSE(missing.IsShown());
        EXPECT_FALSE(missing.Parent().Exists());
        form.Click(name);
        EXPECT_EQ(form.KeyPress(name, 'a'), 'a');
    }
    EXPECT_FALSE(fired);
    EXPECT_TRUE(recorder.changes.empty());
}

TEST(FormFrames, ChildrenMoveAndHideWithTheirFrame) {
    Form form(SampleDef());
    form.Show();
    Element frame = form.Element("fraTeamA");
    Element name = form.Element("NameA", 1);
    EXPECT_EQ(name.Parent().Id(), frame.Id());
    EXPECT_EQ(name.Left(), 100);
    EXPECT_EQ(name.FormLeft(), 1100);
    EXPECT_EQ(name.FormTop(), 500 + 200 + 300);

    frame.SetLeft(4000);
    EXPECT_EQ(name.Left(), 100);
    EXPECT_EQ(name.FormLeft(), 4100);

    frame.Hide();
    EXPECT_TRUE(name.Visible());
    EXPECT_FALSE(name.IsShown());
    frame.Show();
    EXPECT_TRUE(name.IsShown());
    form.Hide();
    EXPECT_FALSE(name.IsShown());
}

TEST(FormChanges, NotifyOncePerRealChange) {
    Form form(SampleDef());
    Recorder recorder(form);
    const int mins = form.Element("lblMins").Id();
    const int secs = form.Element("lblSecs").Id();
    // A clock message that leaves the minutes alone repaints only the seconds.
    form.Element("lblMins").SetCaption("3");
    form.Element("lblSecs").SetCaption("59");
    form.Element("lblMins").SetCaption("3");
    form.Element("lblSecs").SetCaption("58");
    EXPECT_EQ(recorder.changes,
              (std::vector<Change>{{secs, Property::Caption}, {secs, Property::Caption}}));

    recorder.changes.clear();
    Element label = form.Element("lblMins");
    label.SetForeColour(0xFFFF00);
    label.SetForeColour(0xFFFF00);
    label.SetFontBold(true);
    label.SetFontBold(true);
    label.Move(0, 0, 0, 0);
    label.Move(10, 0, 0, 0);
    form.SetCaption("Sample");
    form.SetCaption("Other");
    form.SetCaption("Other");
    form.Move(0, 0, 6000, 4000);
    EXPECT_EQ(recorder.changes, (std::vector<Change>{{mins, Property::ForeColour},
                                                     {mins, Property::Font},
                                                     {mins, Property::Left},
                                                     {kWindow, Property::Caption}}));

    // Requests are not values: each one is passed on.
    recorder.changes.clear();
    form.BringToFront();
    form.BringToFront();
    EXPECT_EQ(recorder.changes.size(), 2u);
    EXPECT_EQ(form.LastZOrderRequest(), ZOrderRequest::BringToFront);
}

// A window made anew: everything the logic set is undone, observers hear of exactly what
// changes, and handlers, handles and the window's own place and visibility stay.
TEST(FormChanges, ResetToDesignUndoesWhatWasSetAndKeepsTheWiring) {
    Form form(SampleDef());
    form.Show();
    form.Move(300, 200, 6000, 4000);
    Element mins = form.Element("lblMins");
    Element list = form.Element("lstBoutList");
    Element name = form.Element("NameA", 1);
    int changes = 0;
    form.On("txtName", Event::Change, [&] { ++changes; });
    mins.SetCaption("1");
    mins.SetForeColour(0xFFFF00);
    mins.SetFontBold(true);
    mins.Hide();
    list.Clear();
    list.AddItem("5 vs 6");
    list.SetListIndex(0);
    name.SetText("- Bye");
    name.SetLocked(true);
    form.Element("fraTeamA").SetLeft(4000);
    form.Element("sldVolume").SetRange(0, 20);
    form.Element("sldVolume").SetValue(15);
    form.Element("txtName").SetText("x");
    form.SetFocus("txtName");
    ASSERT_EQ(changes, 1);

    Recorder recorder(form);
    form.ResetToDesign();

    EXPECT_EQ(mins.Caption(), "3");
    EXPECT_EQ(mins.ForeColour(), kBlack);
    EXPECT_FALSE(mins.Font().bold);
    EXPECT_TRUE(mins.Visible());
    EXPECT_EQ(list.ListCount(), 2);
    EXPECT_EQ(list.List(1), "3 vs 4");
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(name.Text(), "");
    EXPECT_FALSE(name.Locked());
    EXPECT_EQ(name.FormLeft(), 1100);
    EXPECT_EQ(form.Element("sldVolume").Value(), 7);
    EXPECT_EQ(form.Element("sldVolume").Max(), 10);
    EXPECT_EQ(form.Element("txtName").Text(), "");
    EXPECT_FALSE(form.Focused().Exists());
    const int minsId = mins.Id();
    const int listId = list.Id();
    const int nameId = name.Id();
    const int frame = form.Element("fraTeamA").Id();
    const int slider = form.Element("sldVolume").Id();
    const int text = form.Element("txtName").Id();
    EXPECT_EQ(recorder.changes, (std::vector<Change>{{kWindow, Property::Focus},
                                                     {minsId, Property::Caption},
                                                     {minsId, Property::ForeColour},
                                                     {minsId, Property::Visible},
                                                     {minsId, Property::Font},
                                                     {text, Property::Caption},
                                                     {frame, Property::Left},
                                                     {nameId, Property::Caption},
                                                     {nameId, Property::Locked},
                                                     {listId, Property::List},
                                                     {listId, Property::ListIndex},
                                                     {slider, Property::Value},
                                                     {slider, Property::Range}}));
    // No event for the values put back; the handlers still answer.
    EXPECT_EQ(changes, 1);
    form.Element("txtName").SetText("y");
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(form.Visible());
    EXPECT_EQ(form.Left(), 300);

    recorder.changes.clear();
    form.Element("txtName").SetText("");
    recorder.changes.clear();
    form.ResetToDesign();
    EXPECT_TRUE(recorder.changes.empty());
}

TEST(FormChanges, UnsubscribedObserversHearNothing) {
    Form form(SampleDef());
    int heard = 0;
    const int subscription = form.Subscribe([&](const Change&) { ++heard; });
    form.Element("lblMins").SetCaption("2");
    form.Unsubscribe(subscription);
    form.Element("lblMins").SetCaption("1");
    EXPECT_EQ(heard, 1);
}

TEST(FormEvents, HandlersPerElementArrayAndMember) {
    Form form(SampleDef());
    std::vector<int> anyCell;
    int cell4 = 0;
    form.On("BOUT3", Event::Click, [&](EventArgs& args) { anyCell.push_back(args.index); });
    form.On("bout3(4)", Event::Click, [&] { ++cell4; });
    int connects = 0;
    form.On("cmdConnect", Event::Click, [&] { ++connects; });
    form.Click("bout3(4)");
    form.Click("bout3(0)");
    form.Click("cmdconnect");
    EXPECT_EQ(anyCell, (std::vector<int>{4, 0}));
    EXPECT_EQ(cell4, 1);
    EXPECT_EQ(connects, 1);

    form.Element("cmdConnect").SetEnabled(false);
    form.Click("cmdConnect");
    EXPECT_EQ(connects, 1);

    int button = 0;
    form.On("cmdConnect", Event::MouseDown, [&](EventArgs& args) { button = args.button; });
    form.MouseDown("cmdConnect", kRightButton);
    EXPECT_EQ(button, kRightButton);
}

TEST(FormEvents, KeyPressMaySwallowTheCharacter) {
    Form form(SampleDef());
    int changes = 0;
    form.On("txtName", Event::Change, [&] { ++changes; });
    // Digits are swallowed, 'a' is turned into 'A'.
    form.On("txtName", Event::KeyPress, [](EventArgs& args) {
        if (args.key >= '0' && args.key <= '9') args.key = 0;
        if (args.key == 'a') args.key = 'A';
    });
    EXPECT_EQ(form.KeyPress("txtName", '5'), 0);
    EXPECT_EQ(form.Element("txtName").Text(), "");
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(form.KeyPress("txtName", 'a'), 'A');
    EXPECT_EQ(form.KeyPress("txtName", 'b'), 'b');
    EXPECT_EQ(form.Element("txtName").Text(), "Ab");
    EXPECT_EQ(form.KeyPress("txtName", 8), 8);
    EXPECT_EQ(form.Element("txtName").Text(), "A");
    EXPECT_EQ(changes, 3);

    form.Element("txtName").SetLocked(true);
    form.KeyPress("txtName", 'c');
    EXPECT_EQ(form.Element("txtName").Text(), "A");
}

TEST(FormEvents, KeyPreviewLetsTheWindowSwallowKeysFirst) {
    Form form(SampleDef());
    std::vector<std::string> order;
    form.On(Event::KeyPress, [&](EventArgs& args) {
        order.push_back("window");
        if (args.key != 'x') args.key = 0;
    });
    form.On("txtName", Event::KeyPress, [&] { order.push_back("element"); });

    form.KeyPress("txtName", 'q');
    EXPECT_EQ(order, (std::vector<std::string>{"element"}));  // no key preview yet

    order.clear();
    form.SetKeyPreview(true);
    EXPECT_EQ(form.KeyPress("txtName", 'q'), 0);
    EXPECT_EQ(form.KeyPress("txtName", 'x'), 'x');
    EXPECT_EQ(order, (std::vector<std::string>{"window", "window", "element"}));
    EXPECT_EQ(form.Element("txtName").Text(), "qx");  // only the first 'q' got through

    // Keys typed while no element has the focus go to the window alone.
    EXPECT_EQ(form.KeyPress('y'), 0);
    EXPECT_EQ(form.KeyUp(65), 65);
}

TEST(FormEvents, CloseMayBeTurnedIntoHide) {
    Form form(SampleDef());
    form.Show();
    EXPECT_TRUE(form.Close());
    EXPECT_FALSE(form.Visible());

    form.Show();
    form.On(Event::Close, [&](EventArgs& args) {
        args.cancel = true;
        form.Hide();
    });
    EXPECT_FALSE(form.Close());
    EXPECT_FALSE(form.Visible());
}

TEST(FormEvents, FocusMovesWithLostAndGotFocus) {
    Form form(SampleDef());
    std::vector<std::string> order;
    form.On("txtName", Event::GotFocus, [&] { order.push_back("txt in"); });
    form.On("txtName", Event::LostFocus, [&] { order.push_back("txt out"); });
    form.On("cmdConnect", Event::GotFocus, [&] { order.push_back("cmd in"); });
    form.SetFocus("txtName");
    form.SetFocus("txtName");
    form.Element("cmdConnect").SetFocus();
    EXPECT_EQ(order, (std::vector<std::string>{"txt in", "txt out", "cmd in"}));
    EXPECT_EQ(form.Focused().Name(), "cmdConnect");
}

TEST(FormOptions, SelectingAnOptionClearsOnlyItsContainer) {
    Form form(SampleDef());
    std::vector<std::string> clicks;
    for (const char* name : {"optA1", "optA2", "optW1", "optW2"}) {
        form.On(name, Event::Click, [&clicks, name] { clicks.push_back(name); });
    }
    form.Click("optA2");
    EXPECT_EQ(form.Element("optA1").Value(), 0);
    EXPECT_EQ(form.Element("optA2").Value(), 1);
    EXPECT_EQ(form.Element("optW1").Value(), 1);
    form.Element("optW2").SetValue(1);
    EXPECT_EQ(form.Element("optW1").Value(), 0);
    EXPECT_EQ(form.Element("optA2").Value(), 1);
    form.Click("optW2");  // already selected: nothing happens
    EXPECT_EQ(clicks, (std::vector<std::string>{"optA2", "optW2"}));
}

TEST(FormValues, CheckBoxesAndSlidersRaiseTheirEventsOnChange) {
    Form form(SampleDef());
    int checkClicks = 0;
    int slides = 0;
    form.On("chkBlack", Event::Click, [&] { ++checkClicks; });
    form.On("sldVolume", Event::Change, [&] { ++slides; });

    Element check = form.Element("chkBlack");
    form.Click("chkBlack");
    EXPECT_EQ(check.Value(), 0);
    check.SetValue(0);  // as it is: no click
    check.SetValue(1);  // set by the logic: acts as the operator's click
    EXPECT_EQ(checkClicks, 2);

    Element slider = form.Element("sldVolume");
    slider.SetValue(99);
    EXPECT_EQ(slider.Value(), 10);
    slider.SetValue(10);
    slider.SetRange(0, 5);
    EXPECT_EQ(slider.Value(), 5);
    EXPECT_EQ(slides, 2);
}

TEST(FormLists, AddRemoveClearFindAndSelect) {
    Form form(SampleDef());
    Element list = form.Element("lstBoutList");
    int clicks = 0;
    form.On("lstBoutList", Event::Click, [&] { ++clicks; });

    list.SetListIndex(1);
    list.AddItem("0 vs 9", 0);
    EXPECT_EQ(list.ListIndex(), 2);  // the selection stays on its item
    list.AddItem("5 vs 6");
    list.AddItem("bad", 9);  // beyond the end: ignored
    EXPECT_EQ(list.ListCount(), 4);
    EXPECT_EQ(list.List(3), "5 vs 6");
    EXPECT_EQ(list.FindItem("5 VS 6"), 3);
    EXPECT_EQ(list.FindItem("7 vs 8"), -1);

    list.RemoveItem(0);
    EXPECT_EQ(list.ListIndex(), 1);
    EXPECT_EQ(list.List(list.ListIndex()), "3 vs 4");
    list.RemoveItem(1);
    EXPECT_EQ(list.ListIndex(), -1);
    list.RemoveItem(7);
    list.SetListIndex(5);  // outside the list: ignored
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(clicks, 1);  // only the selection the logic made

    list.Clear();
    EXPECT_EQ(list.ListCount(), 0);
    EXPECT_EQ(list.List(0), "");
}

TEST(FormLists, SortedAndDropDownCombos) {
    Form form(SampleDef());
    Element sorted = form.Element("cboSorted");
    EXPECT_EQ(sorted.List(0), "a");
    EXPECT_EQ(sorted.List(2), "C");
    sorted.AddItem("B2");
    sorted.AddItem("0");
    std::vector<std::string> items;
    for (int i = 0; i < sorted.ListCount(); ++i) items.push_back(sorted.List(i));
    EXPECT_EQ(items, (std::vector<std::string>{"0", "a", "b", "B2", "C"}));
    sorted.SetListIndex(3);
    EXPECT_EQ(sorted.Text(), "B2");
    sorted.SetText("typed");  // an editable combo takes any text and then selects nothing
    EXPECT_EQ(sorted.ListIndex(), -1);

    Element port = form.Element("cboList");
    EXPECT_EQ(port.Text(), "378");
    port.SetText("278");
    EXPECT_EQ(port.ListIndex(), 1);
    port.SetText("FEE8");  // not an item of a drop-down list: ignored
    EXPECT_EQ(port.Text(), "278");
    port.Clear();
    EXPECT_EQ(port.Text(), "");
}

TEST(FormDefinitions, KindsTakeTheirUsualLook) {
    Form form(SampleDef());
    EXPECT_EQ(form.Element("txtName").BackColour(), kWhite);
    EXPECT_EQ(form.Element("lblMins").BackColour(), kButtonFace);
    EXPECT_TRUE(form.Element("shpDot").Filled());
    EXPECT_TRUE(form.Element("shpDot").Data().bordered);
    EXPECT_FALSE(form.Element("lblMins").Data().bordered);
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(form.Caption(), "Sample");
}

TEST(FormDefinitions, AssetPicturesComeFromTheRegistry) {
    PictureAssets assets;
    const Picture foil("foil", 64, 32);
    assets.Register("Foil", foil);
    FormDef def{.name = "frmBoard",
                .elements = {{.name = "imgFoil", .kind = ElementKind::Picture, .picture = "FOIL"},
                             {.name = "imgNone", .kind = ElementKind::Picture, .picture = "none"}}};
    Form form(def, {.assets = &assets});
    EXPECT_TRUE(form.Element("imgFoil").Picture() == foil);
    EXPECT_FALSE(form.Element("imgNone").HasPicture());

    // The same picture again is no change.
    Recorder recorder(form);
    form.Element("imgFoil").SetPicture(assets.Find("foil"));
    EXPECT_TRUE(recorder.changes.empty());
    form.Element("imgFoil").SetPicture(Picture());
    EXPECT_EQ(recorder.changes.size(), 1u);
}

// Artwork registered to be drawn is drawn when first asked for, once, and is then the same
// picture every time; registering a picture under its name drops the drawing.
TEST(FormDefinitions, DrawnAssetsAreDrawnOnceWhenFirstAskedFor) {
    PictureAssets assets;
    int draws = 0;
    assets.RegisterDrawn("Lamp", [&] {
        ++draws;
        return Picture("", 8, 4);
    });
    assets.RegisterDrawn("Unused", [&] {
        ++draws;
        return Picture("", 1, 1);
    });
    EXPECT_EQ(draws, 0);
    const Picture lamp = assets.Find("LAMP");
    EXPECT_EQ(lamp.Width(), 8);
    EXPECT_TRUE(assets.Find("lamp") == lamp);
    EXPECT_EQ(draws, 1);

    const Picture file("no_tch.bmp", 2, 2);
    assets.Register("unused", file);
    EXPECT_TRUE(assets.Find("Unused") == file);
    EXPECT_EQ(draws, 1);
    assets.RegisterDrawn("lamp", [] { return Picture("", 3, 3); });
    EXPECT_EQ(assets.Find("lamp").Width(), 3);
}

}  // namespace
}  // namespace vek
