/*
 * Shows and edits one effect slot: slots 0..4 are inserts with pan, bus and sends, 5 and 6 are
 * master effects with a chain panel. ShowMFX fills the parameter rows from a block, ShowMe fills
 * the routing and chain controls from the current record, and ShowMFXParam and SlotPar refresh
 * single values. User edits leave through the hub's transmitter, addressed by slot and parameter
 * number. The IsUpdating flag in AppState separates filling from editing: several handlers ignore
 * input while it is set, and ShowMFXParam moves sliders only then. Window events maintain the
 * hub's open flag, which decides whether changes reach the window.
 */
#include "effects/ui/zod_mfx.h"

#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QStringList>

#include "core/app_state.h"
#include "core/formatters.h"
#include "core/model.h"
#include "core/value_names.h"
#include "effects/effect_block.h"
#include "effects/encoders/mfx_rows.h"
#include "effects/ui/effect_ui_look.h"
#include "effects/ui/effect_windows.h"
#include "effects/value_text.h"
#include "midi/midi_transmit.h"
#include "program/program_effects.h"
#include "shell/popup_menus.h"
#include "widgets/window_registry.h"

namespace velmoray {

using fxlook::Twips;

namespace {

constexpr int RowCount = MFXMaxRows;

// The decimal separator of the user's number settings.
char DecimalSeparator() {
    // The formatters take a single char, so a separator that is longer or not ASCII falls back to
    // a point.
    const QString point = QLocale().decimalPoint();
    return point.size() == 1 && point.at(0).unicode() < 128 ? static_cast<char>(point.at(0).unicode()) : '.';
}

QString Number(int v) { return QString::number(v); }

// For texts held as Latin-1, such as names and routing values. Effect value texts must go through
// SetValueText instead, or their non-ASCII characters would come out garbled.
void SetText(QLabel* label, const std::string& text) { label->setText(Latin1(text)); }
// The effect value texts are UTF-8 (the angle mark).
void SetValueText(QLabel* label, const std::string& text) { label->setText(QString::fromStdString(text)); }

}  // namespace

ZOD_MFX::ZOD_MFX(EffectWindows& hub, int slot, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      hub_(hub),
      slot_(slot) {
    setObjectName(EffectWindows::WindowName(slot));
    // Closing destroys the window, while a double click on the background only hides it and keeps
    // the object for reuse.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(fxlook::Px(8145), fxlook::Px(6495));
    QFont f = font();
    f.setPixelSize(11);
    setFont(f);
    build();
    wire();
    // Must come last, as it uses the finished controls. No row is shown yet, so it also hides what
    // depends on an effect, until ShowMFX fills the window.
    ShowForMode();
}

ZOD_MFX::~ZOD_MFX() = default;

bool ZOD_MFX::updating() const { return hub_.State().IsUpdating; }

// ---- building -------------------------------------------------------------------------

ParamSlider* ZOD_MFX::makeSlider(QWidget* parent, int x, int y, int w, int h, const QString& name,
                                 Qt::Orientation orientation) {
    auto* s = new ParamSlider(orientation, parent);
    s->setObjectName(name);
    s->setGeometry(Twips(x, y, w, h));
    s->ReleaseAlwaysSends = true;
    // A click on a slider leaves the keyboard focus where it is. If it took the focus, Scroller
    // would lose it and be hidden by eventFilter.
    s->setFocusPolicy(Qt::NoFocus);
    return s;
}

ClickLabel* ZOD_MFX::makeValueLabel(QWidget* parent, int x, int y, int w, int h, const QString& name) {
    auto* l = new ClickLabel({}, parent);
    l->setObjectName(name);
    l->setGeometry(Twips(x, y, w, h));
    fxlook::StyleValueLabel(l);
    return l;
}

void ZOD_MFX::build() {
    buildTopBar();
    buildInsertPanel();
    buildChainPanel();
    buildWetDry();
    buildRows();
    buildMenus();

    Scroller = new QComboBox(this);
    Scroller->setObjectName("Scroller");
    // Lies wholly outside the left edge (-1000 + 675 is still negative), so it can be shown and
    // hold the focus without being seen. ArmScroller uses it to let the keyboard step a value.
    Scroller->setGeometry(Twips(-1000, 2280, 675, 315));
    Scroller->hide();
    Scroller->installEventFilter(this);
}

void ZOD_MFX::buildTopBar() {
    SSPan = new QFrame(this);
    SSPan->setObjectName("SSPan");
    SSPan->setGeometry(Twips(0, 0, 8145, 315));
    fxlook::StylePanel(SSPan);

    // The index is the place in mnpFile, not the order on screen: Edit is the second button but
    // number 2, and Library is number 1.
    const struct {
        int index;
        const char* caption;
        QRect place;
    } files[] = {{0, "&File", Twips(0, 30, 630, 255)},
                 {2, "&Edit", Twips(645, 30, 630, 255)},
                 {1, "&Library", Twips(1290, 30, 645, 255)}};
    for (const auto& f : files) {
        // A plain label would print the ampersand, so it is removed.
        auto* p = new ClickLabel(QString(f.caption).remove('&'), SSPan);
        p->setObjectName(QString("mnpFile_%1").arg(f.index));
        p->setGeometry(f.place);
        fxlook::StyleButtonPanel(p);
        mnpFile[static_cast<size_t>(f.index)] = p;
    }

    S_Ci = new PictureSwitch(LedPics(LedColour::Red, 11), SSPan);
    S_Ci->setObjectName("S_Ci");
    S_Ci->setGeometry(Twips(2010, 75, 255, 165));
    S_Ci->setAlignment(Qt::AlignCenter);
    S_Ci->setToolTip("MFX On/Off");
    S_Ci->setCursor(Qt::PointingHandCursor);

    MFXType = new ClickLabel({}, SSPan);
    MFXType->setObjectName("MFXType");
    MFXType->setGeometry(Twips(2370, 15, 2940, 255));
    fxlook::StyleButtonPanel(MFXType);
    MFXType->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    MFXType->setCursor(Qt::ArrowCursor);
    MFXType->setToolTip("Current MFX");

    FXList = new QListWidget(this);
    FXList->setObjectName("FXList");
    FXList->setGeometry(Twips(75, 345, 2190, 1620));
    FXList->setUniformItemSizes(true);
    fxlook::StyleList(FXList);
    QStringList types;
    // Items are added in type order from 0 without gaps, because the click handler sends the row
    // number as the effect type. Sorting or filtering the list would send wrong types.
    for (int t = 0; t <= LastFXType; ++t)
        types << QString("%1 %2").arg(t, 3, 10, QChar('0')).arg(Latin1(MFXTypeNames()[t]));
    FXList->addItems(types);

    Shape1 = new QFrame(this);
    Shape1->setObjectName("Shape_1");
    Shape1->setGeometry(Twips(2325, 315, 60, 7000));
    fxlook::StyleFill(Shape1, fxlook::Separator);
}

void ZOD_MFX::buildInsertPanel() {
    InsPanel = new QFrame(this);
    InsPanel->setObjectName("InsPanel");
    // Takes the same area as the chain panel of buildChainPanel(). Both are built for each window,
    // and ShowForMode() shows the one that suits the slot.
    InsPanel->setGeometry(Twips(30, 2040, 2235, 1200));
    fxlook::StylePanel(InsPanel);

    InsChain = new PictureSwitch(LedPics(LedColour::Green, 11), InsPanel);
    InsChain->setObjectName("InsChain");
    InsChain->setGeometry(Twips(135, 75, 255, 165));
    InsChain->setAlignment(Qt::AlignCenter);
    InsChain->setToolTip("Chain ON/OFF");
    InsChain->setCursor(Qt::PointingHandCursor);

    InsBusV = new ClickLabel({}, InsPanel);
    InsBusV->setObjectName("InsBusV");
    InsBusV->setGeometry(Twips(525, 45, 555, 210));
    fxlook::StyleButtonPanel(InsBusV);
    InsBusV->setToolTip("Insert BUS Select");
    InsBusS = makeSlider(InsPanel, 1125, 45, 1005, 195, "InsBusS");
    InsBusS->setRange(0, 7);
    InsBusS->setToolTip("Insert Bus");

    InsPanS = makeSlider(InsPanel, 30, 300, 1680, 255, "InsPanS");
    InsPanS->setRange(0, 127);
    InsPanS->setToolTip("Insert Pan");
    InsPanV = makeValueLabel(InsPanel, 1725, 315, 435, 225, "InsPanV");

    for (int i = 0; i < 2; ++i) {
        const int top = i == 0 ? 600 : 885;
        InsertV[static_cast<size_t>(i)] = makeValueLabel(InsPanel, 30, top, 435, 225, QString("InsertV_%1").arg(i));
        ParamSlider* s = makeSlider(InsPanel, 465, top - 15, 1680, 255, QString("InsertS_%1").arg(i));
        // The instrument's sends run 0..127: a stored 0 shows as 0.
        s->setRange(0, 127);
        s->setToolTip(QString("Insert Send %1").arg(i + 1));
        InsertS[static_cast<size_t>(i)] = s;
    }
}

void ZOD_MFX::buildChainPanel() {
    MFXChL = new QLabel("MFX Chain", this);
    MFXChL->setObjectName("MFXChL");
    MFXChL->setGeometry(Twips(60, 2100, 1410, 225));
    fxlook::StyleCaption(MFXChL);

    MxChP = new QFrame(this);
    MxChP->setObjectName("MxChP");
    MxChP->setGeometry(Twips(30, 2325, 2235, 855));
    fxlook::StylePanel(MxChP);

    CHainON = new PictureSwitch(LedPics(LedColour::Magenta, 11), MxChP);
    CHainON->setObjectName("CHainON");
    CHainON->setGeometry(Twips(135, 75, 255, 165));
    CHainON->setAlignment(Qt::AlignCenter);
    CHainON->setToolTip("MFX Chain ON/OFF");
    CHainON->setCursor(Qt::PointingHandCursor);

    ChainDir = new ClickLabel({}, MxChP);
    ChainDir->setObjectName("ChainDir");
    ChainDir->setGeometry(Twips(525, 45, 1635, 210));
    fxlook::StyleButtonPanel(ChainDir);
    ChainDir->setToolTip("MFX Chain Signal Direction");

    CHainLvV = makeValueLabel(MxChP, 60, 300, 435, 225, "CHainLvV");
    CHainLvS = makeSlider(MxChP, 495, 285, 1680, 255, "CHainLvS");
    CHainLvS->setRange(0, 127);
    CHainLvS->setToolTip("MFX Chain Signal Level");
    CHainOutV = makeValueLabel(MxChP, 60, 570, 1185, 225, "CHainOutV");
    CHainOutS = makeSlider(MxChP, 1290, 555, 870, 240, "CHainOutS");
    CHainOutS->setRange(0, 2);
    CHainOutS->setToolTip("MFX Chain Signal Output");
}

void ZOD_MFX::buildWetDry() {
    TPl106 = new QLabel("Level", this);
    TPl106->setObjectName("TPl_106");
    TPl106->setGeometry(Twips(165, 3240, 435, 195));
    fxlook::StyleCaption(TPl106);

    MidiCnt = new ClickLabel({}, this);
    MidiCnt->setObjectName("MidiCnt");
    MidiCnt->setGeometry(Twips(825, 3270, 1410, 240));
    fxlook::StyleCaption(MidiCnt, true);
    MidiCnt->setCursor(Qt::PointingHandCursor);
    MidiCnt->setToolTip("Midi Controller channel");

    // This slider and WFXS get no range here, because their limits belong to the effect;
    // ReadMFXParam sets them from its row definitions.
    WFXH = makeSlider(this, 225, 3465, 300, 1905, "WFXH", Qt::Vertical);
    WFXP = makeValueLabel(this, 60, 5400, 615, 195, "WFXP");

    Label1_1 = new QLabel("Control Source", this);
    Label1_1->setObjectName("Label1_1");
    Label1_1->setGeometry(Twips(90, 5625, 1410, 225));
    fxlook::StyleCaption(Label1_1);

    qSd0 = new QFrame(this);
    qSd0->setObjectName("qSd_0");
    qSd0->setGeometry(Twips(60, 5850, 2235, 600));
    fxlook::StylePanel(qSd0);
    WFXL = new ClickLabel({}, qSd0);
    WFXL->setObjectName("WFXL");
    WFXL->setGeometry(Twips(60, 45, 2100, 210));
    fxlook::StyleButtonPanel(WFXL);
    WFXV = makeValueLabel(qSd0, 60, 300, 435, 225, "WFXV");
    WFXS = makeSlider(qSd0, 495, 285, 1680, 255, "WFXS");
}

void ZOD_MFX::buildRows() {
    QFont captionFont("Arial");
    captionFont.setPixelSize(12);
    // The position in MFXL, MFXV and MFXS is the effect's parameter index, used both for filling
    // and for sending. Rows are 255 twips apart, so row 10 starts at 375 + 2550 = 2925.
    for (int r = 0; r < RowCount; ++r) {
        const int top = 375 + 255 * r;
        auto* caption = new QLabel(this);
        caption->setObjectName(QString("MFXL_%1").arg(r));
        caption->setGeometry(Twips(2430, top, 2190, 240));
        caption->setFont(captionFont);
        fxlook::StyleCaption(caption);
        auto* value = makeValueLabel(this, 4530, top, 1530, 240, QString("MFXV_%1").arg(r));
        fxlook::StyleValueLabel(value, true);
        ParamSlider* slider = makeSlider(this, 6090, top, 1995, 240, QString("MFXS_%1").arg(r));
        caption->hide();
        value->hide();
        slider->hide();
        MFXL.push_back(caption);
        MFXV.push_back(value);
        MFXS.push_back(slider);
    }
}

void ZOD_MFX::buildMenus() {
    mnuF = new QMenu("File", this);
    mnuF->setObjectName("mnuF");
    mnuLoad = mnuF->addAction("&Load MFX");
    mnuLoad->setObjectName("mnuLoad");
    mnuSave = mnuF->addAction("&Save Current MFX As");
    mnuSave->setObjectName("mnuSave");

    mnuE = new QMenu("Edit", this);
    mnuE->setObjectName("mnuE");
    // The part after the tab is only displayed as the key; the action gets no shortcut of its own.
    // The key's work is done in MENUSHORT.
    mnuCopy = mnuE->addAction("&Copy\tCtrl+C");
    mnuCopy->setObjectName("mnuCopy");
    mnuPaste = mnuE->addAction("&Paste\tCtrl+V");
    mnuPaste->setObjectName("mnuPaste");

    mnuChain = new QMenu("Chain", this);
    mnuChain->setObjectName("mnuChain");
    // The position in mnuCN is the direction value that the menu item sends.
    for (int d = 0; d < 2; ++d) {
        mnuCN[static_cast<size_t>(d)] = mnuChain->addAction(Latin1(ChainDirText(d)));
        mnuCN[static_cast<size_t>(d)]->setObjectName(QString("mnuCN_%1").arg(d));
    }
}

void ZOD_MFX::wire() {
    const int s = slot_;
    auto tx = [this] { return hub_.Transmit(); };
    const AppState* state = &hub_.State();

    // Only a mouse click sends a type; moving through the list with the keys does not. The caption
    // and rows are left alone here and change when ShowMFX is called with a block.
    connect(FXList, &QListWidget::itemClicked, this, [this, s, tx](QListWidgetItem* item) {
        if (updating() || !item || !tx()) return;
        const int row = FXList->row(item);
        if (row >= 0) tx()->SendMFXType(s, row);
    });

    for (int r = 0; r < RowCount; ++r) {
        ParamSlider* slider = MFXS[static_cast<size_t>(r)];
        // The row number goes out as the parameter index, which holds because ReadMFXParam places
        // each ordinary parameter in the row of its own index.
        slider->SetSender(state, [s, r, tx](int v) {
            if (tx()) tx()->SendMFXPar(s, r, v);
        });
        ClickLabel* value = MFXV[static_cast<size_t>(r)];
        connect(value, &ClickLabel::doubleClicked, slider, [slider] { CycleValue(*slider); });
        // Releasing the button on the value hands the keyboard to the stepper for this row; a
        // double click cycles the value instead.
        connect(value, &ClickLabel::released, this, [this, r](Qt::MouseButton) { ArmScroller('m', r); });
    }
    // The wet/dry parameter has a different index from effect to effect, so the tag written by
    // ReadMFXParam is read at the moment of sending.
    WFXH->SetSender(state, [this, s, tx](int v) {
        if (tx()) tx()->SendMFXPar(s, WFXHTag.toInt(), v);
    });
    WFXS->SetSender(state, [this, s, tx](int v) {
        // The tag is empty until an effect with an amount row has been shown, and nothing is sent
        // before that.
        if (tx() && !WFXSTag.isEmpty()) tx()->SendMFXPar(s, WFXSTag.toInt(), v);
    });
    connect(WFXP, &ClickLabel::doubleClicked, WFXH, [this] { CycleValue(*WFXH); });
    connect(WFXP, &ClickLabel::released, this, [this](Qt::MouseButton) { ArmScroller('w', 0); });
    BindCycleLabel(WFXV, WFXS);
    connect(WFXL, &ClickLabel::clicked, this, [this, s] {
        MENUS* menus = hub_.Menus();
        if (updating() || !menus) return;
        // The menu is shared by the effect windows, so slot and parameter index are stored in it
        // before it opens; without them a choice could not be matched to this window.
        menus->SetTempoTag(s, WFXLTag.toInt());
        menus->Tempo->popup(QCursor::pos());
    });

    connect(S_Ci, &ClickLabel::clicked, this, [this, s, tx] {
        // -1 means the current mode is not an edit mode, and the click then does nothing.
        const int on = hub_.EditFXOn(s);
        if (on < 0) return;
        const int flag = on ? 0 : 1;
        // The new state is stored before sending and even without a transmitter, so the next click
        // toggles from it.
        hub_.SetEditFXOn(s, flag);
        if (!tx()) return;
        // Item 1 is the on/off switch in both calls; insert and master slots differ only in the
        // message that carries it.
        if (IsInsert()) tx()->SendIFXRouting(s, 1, flag);
        else tx()->SendMFXSlotPar(s, 1, flag);
    });
    connect(InsChain, &ClickLabel::clicked, this, [this, s, tx] {
        const int chain = hub_.EditFXChainOn(s);
        if (chain < 0) return;
        const int flag = chain == 0 ? 1 : 0;
        hub_.SetEditFXChainOn(s, flag);
        if (tx()) tx()->SendIFXRouting(s, 3, flag);
    });
    // Pairs each slider with its routing item number. Items 1 and 3 of the same call are the
    // on/off and chain switches above.
    const std::array<std::pair<ParamSlider*, int>, 4> routing = {
        {{InsPanS, 5}, {InsBusS, 6}, {InsertS[0], 7}, {InsertS[1], 8}}};
    for (const auto& [slider, kind] : routing) {
        // A structured binding cannot be captured by a lambda before C++20, so its value is copied
        // into an ordinary variable.
        const int k = kind;
        slider->SetSender(state, [s, k, tx](int v) {
            if (tx()) tx()->SendIFXRouting(s, k, v);
        });
    }
    BindCycleLabel(InsPanV, InsPanS);
    BindCycleLabel(InsertV[0], InsertS[0]);
    BindCycleLabel(InsertV[1], InsertS[1]);

    connect(MidiCnt, &ClickLabel::clicked, this, [this, s] {
        MENUS* menus = hub_.Menus();
        if (!menus) return;
        // As with the Tempo menu, the slot is noted in the shared menu before it opens.
        menus->MidiCntTag = QString::number(s);
        menus->MidiCnt->popup(QCursor::pos());
    });

    connect(CHainON, &ClickLabel::clicked, this, [this, tx] {
        // The tag holds the state last shown. ShowMe and SlotPar overwrite it, so a click always
        // flips what they reported; an empty tag counts as off and becomes "1".
        CHainONTag = CHainONTag == "1" ? "0" : "1";
        if (tx()) tx()->SendMFXCommonPar(6, CHainONTag.toInt());
    });
    connect(ChainDir, &ClickLabel::clicked, this, [this] { PopupBelow(mnuChain, ChainDir); });
    for (int d = 0; d < 2; ++d)
        connect(mnuCN[static_cast<size_t>(d)], &QAction::triggered, this, [d, tx] {
            if (tx()) tx()->SendMFXCommonPar(7, d);
        });
    CHainOutS->SetSender(state, [tx](int v) {
        if (tx()) tx()->SendMFXCommonPar(8, v);
    });
    CHainLvS->SetSender(state, [tx](int v) {
        if (tx()) tx()->SendMFXCommonPar(9, v);
    });
    BindCycleLabel(CHainLvV, CHainLvS);
    BindCycleLabel(CHainOutV, CHainOutS);

    // The file panels look pressed while the button is down.
    for (ClickLabel* panel : mnpFile) {
        connect(panel, &ClickLabel::pressed, panel, [panel](Qt::MouseButton) { panel->setFrameShadow(QFrame::Sunken); });
        connect(panel, &ClickLabel::released, panel, [panel](Qt::MouseButton) { panel->setFrameShadow(QFrame::Raised); });
    }
    connect(mnpFile[0], &ClickLabel::clicked, this, [this] {
        // Items whose file routine is missing stay disabled.
        mnuLoad->setEnabled(hub_.CanLoadMFX());
        mnuSave->setEnabled(hub_.CanSaveMFX());
        PopupBelow(mnuF, mnpFile[0]);
    });
    connect(mnpFile[2], &ClickLabel::clicked, this, [this] {
        // Checked at each click, because the clipboard can be filled from elsewhere between two
        // openings of the menu.
        mnuPaste->setEnabled(hub_.MFXClipFilled());
        PopupBelow(mnuE, mnpFile[2]);
    });
    connect(mnpFile[1], &ClickLabel::clicked, this, [this] {
        if (WindowRegistry* windows = hub_.Links().Windows) windows->ShowRestored("PhanFX");
    });
    connect(mnuLoad, &QAction::triggered, this, [this] { LoadMFX(); });
    connect(mnuSave, &QAction::triggered, this, [this] { SaveMFX(); });
    connect(mnuCopy, &QAction::triggered, this, [this] { CopyMFX(); });
    connect(mnuPaste, &QAction::triggered, this, [this] { PasteMFX(); });

    connect(Scroller, &QComboBox::currentIndexChanged, this, [this](int index) { scrollerChanged(index); });
}

// ---- showing a block ------------------------------------------------------------------

void ZOD_MFX::ClearMFXRows() {
    // All rows are hidden first, so an effect with fewer parameters than the previous one leaves
    // none of the old rows behind. A hidden row 0 is also what ShowForMode() takes as the sign of
    // an empty slot.
    for (int r = 0; r < RowCount; ++r) {
        MFXL[static_cast<size_t>(r)]->hide();
        MFXS[static_cast<size_t>(r)]->hide();
        MFXV[static_cast<size_t>(r)]->hide();
        MFXL[static_cast<size_t>(r)]->clear();
        MFXV[static_cast<size_t>(r)]->clear();
    }
    WFXP->clear();
    WFXV->clear();
}

// Sorts a parameter by its kind: wet/dry, its control source and its amount have fixed controls on
// the left, the others a row on the right. For the fixed ones the index is kept in a tag, because
// their place no longer tells it. Ranges are set before values so that the value meets the limits
// of this effect, not of the last one.
void ZOD_MFX::ReadMFXParam(const MFXParamDef& row, int value) {
    switch (row.kind()) {
        case MFXRowKind::WetDry:
            WFXHTag = Number(row.index);
            WFXH->ShowRange(row.min, row.max);
            // Without a text for this key the label stays empty, as ClearMFXRows left it.
            if (auto text = WetDryRowText(row.key, value)) SetValueText(WFXP, *text);
            WFXH->ShowValue(value);
            return;
        case MFXRowKind::WetSource:
            SetValueText(WFXL, DmodSourceText(value));
            WFXLTag = Number(row.index);
            return;
        case MFXRowKind::WetAmount:
            WFXS->ShowRange(row.min, row.max);
            WFXS->ShowValue(value);
            WFXSTag = Number(row.index);
            WFXV->setText(Number(value));
            return;
        case MFXRowKind::Ordinary:
            break;
    }
    // An index without a row on screen is skipped instead of reaching past the vectors.
    if (row.index < 0 || row.index >= RowCount) return;
    const auto r = static_cast<size_t>(row.index);
    MFXS[r]->ShowRange(row.min, row.max);
    SetValueText(MFXV[r], MFXValueText(row.key, value, DecimalSeparator()));
    MFXS[r]->SetTickCount(MFXTickCount(row.min, row.max));
    MFXS[r]->ShowValue(value);
    MFXL[r]->setText(QString::fromLatin1(row.caption));
    MFXL[r]->show();
    MFXS[r]->show();
    MFXV[r]->show();
}

void ZOD_MFX::ShowMFX(const Bytes& block, int type) {
    ClearMFXRows();
    // The namespace is needed because the member label MFXType hides the function of the same
    // name. A null result means the type has no definition, and the rows then stay empty.
    const EffectTypeDef* def = velmoray::MFXType(type);
    if (def)
        for (const MFXParamDef& row : def->rows) ReadMFXParam(row, DecodeMFXParam(block, row));
    // The number is padded to three digits as in the list, so type 7 starts with "  007 ". Save
    // and Copy pass this text on as the caption.
    MFXType->setText(QString("  %1 %2").arg(type, 3, 10, QChar('0')).arg(Latin1(MFXTypeNames()[type])));

    // Type 0 is the empty slot: its routing, chain and wet/dry controls are hidden with the rows.
    const bool shown = type != 0;
    if (IsInsert()) {
        InsPanel->setVisible(shown);
    } else {
        MxChP->setVisible(shown);
        MFXChL->setVisible(shown);
    }
    // The last insert effect has no following slot to chain to.
    if (slot_ == 4) InsChain->hide();
    for (QWidget* w : {static_cast<QWidget*>(WFXH), static_cast<QWidget*>(WFXP), static_cast<QWidget*>(qSd0),
                       static_cast<QWidget*>(TPl106), static_cast<QWidget*>(Label1_1)})
        w->setVisible(shown);
    const int mode = hub_.State().CurrentMode;
    // In other modes the label keeps its state; in Program Edit ShowForMode() has already hidden
    // it.
    if (mode == ModeCombiEdit || mode == ModeSequencer) MidiCnt->setVisible(shown);
}

// The value is decoded and formatted outside the window by MFXRowRefresh; the result says which
// control it belongs to, so nothing here depends on the effect.
void ZOD_MFX::ShowMFXParam(int type, int index, int high, int low) {
    ApplyRowShow(MFXRowRefresh(type, index, high, low, DecimalSeparator()));
}

void ZOD_MFX::ApplyRowShow(const MFXRowShow& show) {
    // The text always follows, but a slider moves only during an update.
    const bool move = updating();
    switch (show.target) {
        case MFXRowShow::Target::None:
            return;
        case MFXRowShow::Target::Row: {
            if (show.index < 0 || show.index >= RowCount) return;
            const auto r = static_cast<size_t>(show.index);
            SetValueText(MFXV[r], show.text);
            if (move) MFXS[r]->ShowValue(show.value);
            return;
        }
        case MFXRowShow::Target::WetDry:
            // A wet/dry value can come without a text, and the label then keeps the old one.
            if (show.hasText) SetValueText(WFXP, show.text);
            if (move) WFXH->ShowValue(show.value);
            return;
        case MFXRowShow::Target::WetSource:
            SetValueText(WFXL, show.text);
            return;
        case MFXRowShow::Target::WetAmount:
            if (move) WFXS->ShowValue(show.value);
            SetValueText(WFXV, show.text);
            return;
    }
}

// ---- routing, chain and switches -------------------------------------------------------------

void ZOD_MFX::showMidiChannel(int channel) {
    // A channel number the name list does not hold shows as its number.
    const std::string& name = MidiChannelNames()[channel];
    MidiCnt->setText(name.empty() ? Number(channel) : Latin1(name));
}

void ZOD_MFX::ShowMe() {
    const Bytes* block = hub_.EditSlot(slot_);
    if (!block) return;  // outside the edit modes the controls stay as they are
    const int on = hub_.EditFXOn(slot_);
    // The check keeps -1, the answer outside the edit modes, away from the lamp.
    if (on >= 0) S_Ci->Show(on);
    const int mode = hub_.State().CurrentMode;
    if (IsInsert()) {
        if (block->size() < InsertSlotSize) return;
        // The low five bits of byte 18 are the control channel and bit 7 is the chain switch read
        // below, so the mask is needed: 0x8A gives channel value 10.
        showMidiChannel(block->at(18) & 0x1F);
        const int chain = block->bit(18, 7) ? 1 : 0;
        // Stores the chain state from the record, so that a click on InsChain toggles from what is
        // shown here.
        hub_.SetEditFXChainOn(slot_, chain);
        InsChain->Show(chain);
        // Bytes 21 to 24 hold pan, bus and the two sends. Sliders are set here whether or not the
        // updating flag is set.
        InsPanS->ShowValue(block->at(21));
        SetText(InsPanV, PanText(block->at(21)));
        SetText(InsBusV, BusText(block->at(22)));
        InsBusS->ShowValue(block->at(22));
        for (int i = 0; i < 2; ++i) {
            const int send = block->at(23 + static_cast<size_t>(i));
            InsertV[static_cast<size_t>(i)]->setText(Number(send));
            InsertS[static_cast<size_t>(i)]->ShowValue(send);
        }
        // The rest concerns the master slots: their chain settings live in the common block, not
        // in the slot's own block.
        return;
    }
    if (const Bytes* common = hub_.EditMFXCommon(); common && common->size() >= 4) {
        const int chainOn = common->bit(3, 3) ? 1 : 0;
        // Keeps the tag in step with the lamp; the CHainON click handler computes the next state
        // from the tag alone.
        CHainONTag = Number(chainOn);
        CHainON->Show(chainOn);
        SetText(ChainDir, ChainDirText(common->bit(3, 2) ? 1 : 0));
        // The remainder keeps the two lowest bits, which hold the output, and drops the chain
        // switches stored in the same byte: 14 gives 2.
        const int output = common->at(3) % 4;
        SetText(CHainOutV, ChainOutText(output));
        CHainOutS->ShowValue(output);
        CHainLvV->setText(Number(common->at(4)));
        CHainLvS->ShowValue(common->at(4));
    }
    // Master slots show a control channel only in Combination Edit.
    if (mode == ModeCombiEdit && block->size() >= MFXBlockSize) showMidiChannel(block->at(18) & 0x1F);
}

void ZOD_MFX::SlotPar(SlotItem item, int value, const std::string& text, bool moveSlider) {
    // Sets the label to the sender's text and moves the slider only on request, so a change that
    // started at the slider need not be written back to it.
    auto valueAndSlider = [&](QLabel* label, ParamSlider* slider) {
        SetText(label, text);
        if (moveSlider) slider->ShowValue(value);
    };
    switch (item) {
        case SlotItem::On: S_Ci->Show(value); break;
        case SlotItem::Pan: valueAndSlider(InsPanV, InsPanS); break;
        case SlotItem::Bus: valueAndSlider(InsBusV, InsBusS); break;
        case SlotItem::Send1: valueAndSlider(InsertV[0], InsertS[0]); break;
        case SlotItem::Send2: valueAndSlider(InsertV[1], InsertS[1]); break;
        case SlotItem::Chain: InsChain->Show(value); break;
        case SlotItem::ChainOn:
            // The tag must change with the lamp, or the next click would send the state already
            // set.
            CHainONTag = Number(value);
            CHainON->Show(value);
            break;
        case SlotItem::ChainDir: SetText(ChainDir, text); break;
        case SlotItem::ChainOut: valueAndSlider(CHainOutV, CHainOutS); break;
        case SlotItem::ChainLevel: valueAndSlider(CHainLvV, CHainLvS); break;
        // The name is looked up from the number; the passed text is not used.
        case SlotItem::ControlChannel: showMidiChannel(value); break;
    }
}

void ZOD_MFX::ShowForMode() {
    if (IsInsert()) {
        // Titles count from 1: slot 0 is "MFX-Insert 1", and slots 5 and 6 become "MFX-1" and
        // "MFX-2" below.
        setWindowTitle(QString("MFX-Insert %1").arg(slot_ + 1));
        MxChP->hide();
        MFXChL->hide();
        InsPanel->show();
    } else {
        setWindowTitle(QString("MFX-%1").arg(slot_ - 4));
        MxChP->show();
        MFXChL->show();
        InsPanel->hide();
    }
    const int mode = hub_.State().CurrentMode;
    // Other modes leave the label as it was.
    if (mode == ModeCombiEdit) MidiCnt->show();
    else if (mode == ModeProgramEdit) MidiCnt->hide();
    // A slot of type 0 has no rows: only the top bar, the list and the separator remain.
    if (MFXV[0]->isHidden()) {
        // Undoes part of the showing above, so this block has to stay after it. The test uses
        // isHidden(), which reports the row's own state; isVisible() would be false for a filled
        // row as long as the window itself is not shown.
        for (QWidget* w : {static_cast<QWidget*>(MxChP), static_cast<QWidget*>(MFXChL),
                           static_cast<QWidget*>(InsPanel), static_cast<QWidget*>(MidiCnt),
                           static_cast<QWidget*>(WFXH), static_cast<QWidget*>(WFXP), static_cast<QWidget*>(qSd0),
                           static_cast<QWidget*>(TPl106), static_cast<QWidget*>(Label1_1)})
            w->hide();
    }
    const WindowRegistry* windows = hub_.Links().Windows;
    // Library works only if the registry finds that window. This is asked again at each
    // activation.
    mnpFile[1]->setEnabled(windows && windows->Find("PhanFX"));
}

// ---- the value stepper ------------------------------------------------------------------

void ZOD_MFX::ArmScroller(QChar tag, int row) {
    // Tag 'm' means parameter row `row`; any other tag means the wet/dry slider, for which the row
    // is ignored.
    if (tag == 'm' && (row < 0 || row >= RowCount)) return;
    ParamSlider* slider = tag == 'm' ? MFXS[static_cast<size_t>(row)] : WFXH;
    // Refilling the combo box changes its current index and emits signals. The scope makes
    // scrollerChanged() ignore them; otherwise adding the first item would push a slider to its
    // minimum and send that.
    UpdatingScope filling(hub_.State());
    QStringList numbers;
    numbers.reserve(slider->maximum() - slider->minimum() + 1);
    // One item per slider value, so item index = value - minimum. With a range of -10..10, the
    // value 3 is item 13.
    for (int v = slider->minimum(); v <= slider->maximum(); ++v) numbers << Number(v);
    Scroller->clear();
    Scroller->addItems(numbers);
    ScrollerTag = tag;
    ScrollerRow = row;
    Scroller->setCurrentIndex(slider->value() - slider->minimum());
    Scroller->show();
    // With the focus here, the arrow keys step the combo box and, through scrollerChanged(), the
    // slider.
    Scroller->setFocus();
}

void ZOD_MFX::scrollerChanged(int index) {
    if (updating() || index < 0) return;
    bool ok = false;
    const int n = Scroller->itemText(index).toInt(&ok);
    if (!ok) return;
    ParamSlider* slider = nullptr;
    if (ScrollerTag == "m" && ScrollerRow >= 0 && ScrollerRow < RowCount) slider = MFXS[static_cast<size_t>(ScrollerRow)];
    else if (ScrollerTag == "w") slider = WFXH;
    // The list can be older than the slider's range if another effect was loaded since. With a
    // list made for 0..127 and a new range of 0..20, the value 50 is refused.
    if (!slider || n < slider->minimum() || n > slider->maximum()) return;
    slider->setValue(n);  // the slider sends through its change
}

// ---- menus and keys ---------------------------------------------------------------------

void ZOD_MFX::MENUSHORT(int key) {
    // Lower-casing makes the key work whether it arrives as 'C' or 'c'; other keys do nothing.
    switch (QChar(key).toLower().toLatin1()) {
        case 'c': CopyMFX(); break;
        case 'v': PasteMFX(); break;
        case 'o': LoadMFX(); break;
        case 's': SaveMFX(); break;
        default: break;
    }
}

void ZOD_MFX::LoadMFX() { hub_.LoadMFX(slot_); }
void ZOD_MFX::SaveMFX() { hub_.SaveMFX(MFXType->text(), slot_); }
void ZOD_MFX::CopyMFX() { hub_.CopyMFX(MFXType->text(), slot_); }
void ZOD_MFX::PasteMFX() { hub_.PasteFromClipboard(slot_); }

// ---- window events ----------------------------------------------------------------------

void ZOD_MFX::activate() {
    // Brings a title bar that is above the top of the screen area back into reach.
    if (y() < 0) move(x(), 0);
    // From here on the hub passes changes to this window. ShowForMode() then catches up with a
    // mode change that happened while the window was inactive.
    hub_.SetFXWinOpen(slot_, true);
    ShowForMode();
}

void ZOD_MFX::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) {
        // An inactive window that can still be seen stays marked as open and goes on following
        // changes.
        if (isActiveWindow()) activate();
        else hub_.SetFXWinOpen(slot_, isVisible());
    }
    QWidget::changeEvent(event);
}

void ZOD_MFX::hideEvent(QHideEvent* event) {
    // Clears the mark for a hide without a close, as the background double click does.
    hub_.SetFXWinOpen(slot_, false);
    QWidget::hideEvent(event);
}

void ZOD_MFX::closeEvent(QCloseEvent* event) {
    hub_.SetFXWinOpen(slot_, false);
    event->accept();
}

void ZOD_MFX::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    fxlook::PaintBackground(painter, rect());
}

void ZOD_MFX::mouseDoubleClickEvent(QMouseEvent* event) {
    // Only the background itself: a double click on a control is the control's.
    if (childAt(event->position().toPoint())) return;
    // The top position is kept for the next showing, since the hidden window is not destroyed.
    move(x(), 0);
    hide();
}

void ZOD_MFX::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Unlike the double click above, this destroys the window.
        close();
        return;
    }
    event->accept();  // typed characters are discarded
}

bool ZOD_MFX::eventFilter(QObject* watched, QEvent* event) {
    // Once the focus moves on, the stepper must not take further keys. The event is not consumed,
    // so the combo box still handles its own loss of focus.
    if (watched == Scroller && event->type() == QEvent::FocusOut) Scroller->hide();
    return QWidget::eventFilter(watched, event);
}

}  // namespace velmoray
