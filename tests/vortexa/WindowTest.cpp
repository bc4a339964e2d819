#include "core/NumberText.h"
#include "ui/Dialogs.h"
#include "ui/ImageWidget.h"
#include "ui/LinkLabel.h"
#include "vortexa/Unit1.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A main window with every box scripted and recorded.
class Window : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = ui::setDialogBackend(ui::DialogBackend{
            [this](QWidget*, const ui::BoxRequest& r) {
                boxes.push_back(r);
                return answerYes;
            },
            [](QWidget*, const ui::FileRequest&) -> std::optional<QString> { return {}; },
            [](const QString&) {}});
        form = std::make_unique<TForm1>();
    }
    void TearDown() override {
        form.reset();
        ui::setDialogBackend(previous_);
    }

    std::unique_ptr<TForm1> form;
    std::vector<ui::BoxRequest> boxes;
    bool answerYes = false;

private:
    ui::DialogBackend previous_;
};

TEST_F(Window, StartsWithTheDefaultViewInItsBoxes) {
    const std::pair<QLineEdit*, const char*> boxes[] = {
        {form->Edit1, "-2,5"}, {form->Edit2, "2,3"}, {form->Edit3, "-2,4"},
        {form->Edit4, "2,4"},  {form->Edit5, "0"},   {form->Edit6, "-0,76"},
        {form->Edit7, "192"},  {form->Edit8, "192"}, {form->Edit9, "140,159999999916"},
    };
    for (const auto& [edit, text] : boxes)
        EXPECT_EQ(edit->text().toStdString(), text) << edit->objectName().toStdString();
    EXPECT_EQ(form->SpinEdit1->value(), 30);
    EXPECT_TRUE(form->RadioButton1->isChecked());
    EXPECT_FALSE(form->GroupBox3->isHidden());
    EXPECT_TRUE(form->GroupBox4->isHidden());
    EXPECT_TRUE(form->GroupBox5->isHidden());
    EXPECT_TRUE(form->GroupBox6->isHidden());
    EXPECT_TRUE(form->Pocitat1->isChecked());
    EXPECT_TRUE(form->StartupOk);
}

} // namespace
