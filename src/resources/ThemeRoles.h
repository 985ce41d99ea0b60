#pragma once

// What the theme holds, named by what each thing is for. Screens and widgets
// ask for a colour or a style by its role and never write one themselves; the
// values live in ColorManager (colours) and ThemeManager (the style sheet).

enum class ColourRole {
    // Surfaces
    Page,            // the window behind every page, the charts' ground
    Panel,           // dark panels and cards, the drawer, the export boxes
    PanelHover,
    PanelPressed,
    Light,           // the light primary colour: dialogs, light menus
    Paper,           // a printed page
    ControlFace,     // raised buttons
    ControlHover,
    ControlPressed,
    ControlBorder,
    Accent,          // action buttons, title bars, table headers, selected chips
    AccentHover,
    AccentPressed,
    SelectedEntry,   // the drawer entry of the page in view
    Notice,          // a notice's ground when its caller names no colour
    Chip,            // a recipient chip on the light mail page
    ListSelectionOnLight,
    DisabledFace,
    ScrollTrack,
    TableGrid,
    DialogFrame,
    OutlineOnLight,  // fields and frames on white
    Divider,
    Shadow,          // under a raised drawer button
    // Translucent white over dark surfaces, faintest first
    LightVeil,
    Veil,
    StrongVeil,
    HeavyVeil,
    // Text and icons
    OnDark,
    OnLight,
    ButtonLabel,
    DisabledLabel,
    DisabledLabelOnDark,
    DrawerLink,
    NoticeText,
    Muted,           // line numbers, a state nobody knows yet
    Pending,         // a mail not sent yet
    CardSubtitle,
    CardIcon,
    SwitchOff,
    // Meaning
    Gain,
    Loss,
    DeepLoss,        // a loss card on the trend chart
    LossOnDark,      // a problem written on a dark page
    GainFill,        // the area under the balance curve
    ErrorOnLight,    // a refusal written in a white dialog
    FindingsOnLight, // a form's findings in a white dialog
    Warning,         // warning log lines, the tapped trade
    Caution,         // a check that is neither passed nor failed
    Mark,            // the mark of a master-data card
    SearchMatch,
    CurrentMatch,
    ProductionProfile, // the badge colour a production profile is offered
    // Charts
    ChartGrid,
    ChartZeroLine,
    ChartStartLine,
    PriceAxis,
    PriceGrid,
};

// A look the application style sheet gives every widget carrying the role
// (ThemeManager::setStyleRole). Roles marked "coloured" take a ColourRole too.
enum class StyleRole {
    // Shared controls
    Action,             // deep orange action button
    ExportBox,          // dark export button with a white label
    IconButton,         // icon-only button on a dark page
    OutlinedIconButton,
    FieldFrame,         // white frame around a composed field, lit while focused
    OutlinedField,      // editable field with its label on a white outline
    PageText,           // white text on a dark page
    CardText,           // white text on a dark card
    NoDataText,
    CardList,
    BusyBar,
    DialogField,
    WhitePanel,
    Divider,
    PlainField,
    FloatingButton,     // the round add button at a page's lower right
    OptionDropDown,     // drop-down on white, black border
    DarkDropDown,       // drop-down on a dark page, white outline
    ExportProgress,
    PickerField,        // coloured: CustomTextField's outlined value
    ColouredText,       // coloured: a value or a message in its colour
    BoldColouredText,   // coloured
    Badge,              // coloured: white bold text on a rounded coloured ground
    Tooltip,            // coloured: a chart's tooltip card, white text
    LightTooltip,       // black on white
    // Containers
    TotalsCard,
    SummaryCard,
    ChartCard,
    PanelToggle,        // the header that opens a dark panel
    DayTable,
    RadioRow,           // radio buttons on a dark page
    ThinScrollBar,      // translucent track, deep orange thumb
    DarkScrollBar,      // dark track, deep orange thumb
    TransparentScroll,
    WhiteScroll,
    LogViewer,          // the controls around the log view
    // Shell
    DrawerLink,
    ProfileBadge,       // its ground is the profile's own colour (ProfileBadge)
    SnackBar,
    SnackBarAction,
    // Mail pages
    LightPage,          // white page with black labels
    LightForm,          // white page with black radio buttons
    MailTitleBar,
    MailTitle,
    MailTitleButton,
    EmailChip,
    FieldCaption,
    Heading,
    SettingValue,
    SettingEdit,
    DialogHeading,
};

// The faces of the theme beyond the application font (Poppins 10 pt), for
// painted cards and for labels that stand out.
enum class FontRole {
    Strong,          // the application font, bold: table headers, dialog labels
    DialogTitle,     // 4 pt larger, bold
    CardTitle,       // 16 px bold: a card's title, the header band, the totals
    CardHeadline,    // 15 px bold
    CardText,        // 14 px
    CardStrong,      // 14 px semi-bold
    CardSmall,       // 13 px
    CardSmallStrong, // 13 px semi-bold
    CardNote,        // 12 px
    Message,         // 15 px: a section's message on a dark page
    LotSize,         // 18 px bold: the instrument of a lot-size dialog
    UserName,        // 24 px bold: the user cards of USER REPORT
    UserStatus,      // 18 px bold
    UserLine,        // 14 px bold
    UserSmall,       // 12 px bold
    ChartTick,       // 11 px: the price chart's tick labels
};
