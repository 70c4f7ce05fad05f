// Message boxes: recorded, answered with the default button or a handler.
#include <gtest/gtest.h>

#include "platform/msgbox.h"

namespace {

// Calls the message box functions with nobody there to click and checks both the returned answer
// and the recorded box. The handler and the list of records belong to the process, not to the
// fixture, so they are cleared around each test. Without a handler the default button answers;
// with one, its return value does.
class MessageBoxes : public ::testing::Test {
protected:
    void SetUp() override { plat::ClearRecordedMessageBoxes(); }
    void TearDown() override {
        // A test's handler may capture locals by reference, so it must not stay installed for
        // later tests.
        plat::SetMessageBoxHandler(nullptr);
        plat::ClearRecordedMessageBoxes();
    }
};

TEST_F(MessageBoxes, RecordedAndAnsweredWithTheDefaultButton) {
    EXPECT_EQ(MessageBoxW(nullptr, u"Nobody is listening. Select the correct COMM frequency.", u"Aerivo",
                          MB_ICONHAND), IDOK);
    EXPECT_EQ(MessageBoxW(nullptr, u"Clear previous settings?", u"Aerivo", MB_YESNO | MB_ICONQUESTION), IDYES);
    // The third of Yes, No and Cancel is Cancel, and the null title is recorded as an empty
    // string.
    EXPECT_EQ(MessageBoxW(nullptr, u"x", nullptr, MB_YESNOCANCEL | MB_DEFBUTTON3), IDCANCEL);
    // OK/Cancel has no third button, so the answer falls back to the first.
    EXPECT_EQ(MessageBoxW(nullptr, nullptr, u"t", MB_OKCANCEL | MB_DEFBUTTON3), IDOK);
    EXPECT_EQ(MessageBoxA(nullptr, "AppMgr not found", "Fatal", MB_OK), IDOK);

    const auto& boxes = plat::RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 5u);
    EXPECT_EQ(boxes[0].text, u"Nobody is listening. Select the correct COMM frequency.");
    EXPECT_EQ(boxes[0].title, u"Aerivo");
    EXPECT_EQ(boxes[0].type, 16u);
    EXPECT_EQ(boxes[0].answer, IDOK);
    EXPECT_EQ(boxes[1].answer, IDYES);
    EXPECT_EQ(boxes[2].title, u"");
    EXPECT_EQ(boxes[3].text, u"");
    EXPECT_EQ(boxes[4].title, u"Fatal");
    plat::ClearRecordedMessageBoxes();
    EXPECT_TRUE(plat::RecordedMessageBoxes().empty());
}

TEST_F(MessageBoxes, HandlerAnswersAndBoxIsStillRecorded) {
    size_t seenWhileOpen = 0;
    plat::SetMessageBoxHandler([&](HWND, const std::u16string& text, const std::u16string&, UINT type) {
        seenWhileOpen = plat::RecordedMessageBoxes().size();
        EXPECT_EQ(text, u"Save?");
        EXPECT_EQ(type, static_cast<UINT>(MB_YESNO));
        return IDNO;
    });
    EXPECT_EQ(MessageBoxW(nullptr, u"Save?", u"Aerivo", MB_YESNO), IDNO);
    // The box is already in the list while the handler runs; its answer is filled in afterwards.
    EXPECT_EQ(seenWhileOpen, 1u);
    ASSERT_EQ(plat::RecordedMessageBoxes().size(), 1u);
    EXPECT_EQ(plat::RecordedMessageBoxes()[0].answer, IDNO);
    plat::SetMessageBoxHandler(nullptr);
    EXPECT_EQ(MessageBoxW(nullptr, u"Save?", u"Aerivo", MB_YESNO), IDYES);
}

}  // namespace
