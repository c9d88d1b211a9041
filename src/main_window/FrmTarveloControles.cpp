#include "main_window/FrmTarvelo.h"

// The window's controls, their layout and their signals.

#include "formulario_lote/EstadoVentana.h"
#include "formulario_lote/FormularioLote.h"
#include "generator/ArchivosCambio.h"
#include "generator/FilaNovedad.h"
#include "generator/LoteNovedades.h"
#include "main_window/CamposVentana.h"
#include "main_window/ConsultasVentana.h"
#include "main_window/DelegadoCelda.h"
#include "main_window/EncabezadoFilas.h"
#include "main_window/ModeloGrilla.h"
#include "main_window/ValidaCampo.h"
#include "progress/Dll_Display.h"
#include "runtime/ModGlobal.h"
#include "runtime_ui/Skins.h"
#include "toolbar/UtilLin.h"
#include "utility_library/CarpetasPrograma.h"
#include "utility_library/Operador.h"
#include "utility_library/Pasos.h"
#include "utility_library/Programa.h"
#include "utility_library/QlUtil.h"
#include "utility_library/Regional.h"
#include "utility_library/Reloj.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QPushButton* boton(const QString& nombre, const QString& texto, QWidget* padre) {
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(nombre);
    // Enter on a focused button presses it, so the whole run can be done with keys.
    b->setAutoDefault(true);
    return b;
}

QLabel* etiqueta(const QString& nombre, const QString& texto, QWidget* padre) {
    auto* l = new QLabel(texto, padre);
    l->setObjectName(nombre);
    return l;
}

} // namespace

void FrmTarvelo::armaControles() {
    auto* central = new QWidget(this);
    setCentralWidget(central);

    UtilLin1_ = new UtilLin(central);
    UtilLin1_->setObjectName(QStringLiteral("UtilLin1"));
    // Its properties as the program's settings keep them.
    QSettings ajustes(CarpetasPrograma::escritura() + QStringLiteral("tarvelo.ini"),
                      QSettings::IniFormat);
    ajustes.beginGroup(QStringLiteral("UtilLin1"));
    UtilLin1_->LeePropiedades(ajustes);

    for (int i = 0; i < CamposVentana::Definiciones().size(); ++i) {
        txtfields_ << new QLineEdit(central);
    }
    campos_->Inicializa(txtfields_);

    Frame1_ = new QFrame(central);
    Frame1_->setObjectName(QStringLiteral("Frame1"));
    Frame1_->setFrameShape(QFrame::StyledPanel);
    Frame2_ = new QFrame(central);
    Frame2_->setObjectName(QStringLiteral("Frame2"));
    Frame2_->setFrameShape(QFrame::StyledPanel);

    lblRuta_ = etiqueta(QStringLiteral("lblRuta"), EstadoVentana::kSinRuta, Frame2_);
    // A long path must not widen the window: the tooltip holds it whole.
    lblRuta_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lblRuta_->setMinimumWidth(80);
    lblRuta_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblLista_ = etiqueta(QStringLiteral("lblLista"), EstadoVentana::kPrefijoLista, Frame2_);
    lblLista_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lblLista_->setMinimumWidth(80);
    lblRecuperacion_ = etiqueta(QStringLiteral("lblRecuperacion"), QString(), central);
    lblRecuperacion_->setWordWrap(true);
    {
        QFont f = lblRecuperacion_->font();
        f.setBold(true);
        lblRecuperacion_->setFont(f);
    }
    lblRecuperacion_->hide();
    lblCarga_ = etiqueta(QStringLiteral("lblCarga"), QString(), Frame2_);
    lblCarga_->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    lblCarga_->hide();

    cmdCargar_ = boton(QStringLiteral("cmdCargar"), QStringLiteral("&Cargar"), central);
    cmdManual_ = boton(QStringLiteral("cmdManual"), QStringLiteral("Carga &Manual"), central);
    cmdExaminar_ = boton(QStringLiteral("cmdExaminar"), QStringLiteral("Examinar"), central);
    CmdBuscar_ = boton(QStringLiteral("CmdBuscar"), QStringLiteral("&Buscar Novedades"), central);
    cmdExportar_ = boton(QStringLiteral("cmdExportar"), QStringLiteral("&Generar"), central);

    CmdEtiquetas_ = new QToolButton(Frame2_);
    CmdEtiquetas_->setObjectName(QStringLiteral("CmdEtiquetas"));
    CmdEtiquetas_->setToolTip(QStringLiteral("Etiquetas"));
    CmdEtiquetas_->setIcon(
        QIcon::fromTheme(QStringLiteral("document-print"),
                         style()->standardIcon(QStyle::SP_FileDialogDetailedView)));
    CmdEtiquetas_->setIconSize(QSize(24, 24));
    CmdEtiquetas_->setAutoRaise(false);
    // A tool button draws no focus frame of its own under every style.
    CmdEtiquetas_->setStyleSheet(
        QStringLiteral("QToolButton#CmdEtiquetas:focus { border: 2px solid palette(highlight); }"));

    frmManual_ = new QGroupBox(QStringLiteral(" Ingrese el Rango"), central);
    frmManual_->setObjectName(QStringLiteral("frmManual"));
    CmbTipo_ = new QComboBox(frmManual_);
    CmbTipo_->setObjectName(QStringLiteral("CmbTipo"));
    CmbTipo_->addItems({QStringLiteral("Artículo"), QStringLiteral("Familia")});
    chkNoMarcar_ = new QCheckBox(QStringLiteral("Cambia el estado de novedad"), frmManual_);
    chkNoMarcar_->setObjectName(QStringLiteral("chkNoMarcar"));
    cmdMAceptar_ = boton(QStringLiteral("cmdMAceptar"), QStringLiteral("Aceptar"), frmManual_);
    cmdMCancelar_ = boton(QStringLiteral("cmdMCancelar"), QStringLiteral("X"), frmManual_);
    cmdMCancelar_->setMaximumWidth(cmdMCancelar_->fontMetrics().horizontalAdvance('X') * 4 + 12);
    for (int i = 3; i < txtfields_.size(); ++i) {
        txtfields_[i]->setParent(frmManual_);
    }

    MSFlexGrid1_ = new QTableView(central);
    MSFlexGrid1_->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1_->setVerticalHeader(new EncabezadoFilas(MSFlexGrid1_));
    MSFlexGrid1_->setModel(modelo_);
    MSFlexGrid1_->setItemDelegate(new DelegadoCelda(MSFlexGrid1_));
    // Fixed-width cells line up as they do in the change file.
    QFont fija = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (!QFontInfo(fija).fixedPitch()) {
        fija = QFont(QStringLiteral("DejaVu Sans Mono"));
        fija.setStyleHint(QFont::TypeWriter);
    }
    fija.setFixedPitch(true);
    MSFlexGrid1_->setFont(fija);
    MSFlexGrid1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid for the next control instead of walking its cells.
    MSFlexGrid1_->setTabKeyNavigation(false);
    MSFlexGrid1_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One current row, always highlighted: the keys move it, nothing else.
    MSFlexGrid1_->setSelectionMode(QAbstractItemView::SingleSelection);
    MSFlexGrid1_->installEventFilter(this);
    MSFlexGrid1_->setWordWrap(false);
    // Sizes that never depend on the rows: a batch of any length scrolls alike.
    MSFlexGrid1_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    MSFlexGrid1_->verticalHeader()->setDefaultSectionSize(
        QFontMetrics(MSFlexGrid1_->font()).height() + 4);
    MSFlexGrid1_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    MSFlexGrid1_->horizontalHeader()->setHighlightSections(false);
    // Headers wider than their one-character cells set the column's width:
    // a smaller type lets every visible column fit a 1280-pixel screen.
    QFont titulos = MSFlexGrid1_->horizontalHeader()->font();
    titulos.setPointSizeF(titulos.pointSizeF() * 0.85);
    MSFlexGrid1_->horizontalHeader()->setFont(titulos);

    // The current row's reasons (an alert, a record out of the layout, a row
    // left out), where the keyboard reaches them: hovering is not needed.
    lblMotivo_ = etiqueta(QStringLiteral("lblMotivo"), QString(), central);
    lblMotivo_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lblMotivo_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    PBar_ = new QProgressBar(central);
    PBar_->setObjectName(QStringLiteral("PBar"));
    PBar_->setTextVisible(false);
    PBar_->setRange(0, 100);
    PBar_->setValue(0);
}

void FrmTarvelo::armaDisposicion() {
    QWidget* central = centralWidget();
    auto* capa = new QVBoxLayout(central);
    capa->setContentsMargins(6, 0, 6, 6);
    capa->setSpacing(6);
    capa->addWidget(UtilLin1_);

    // Header frame: the three fields under their labels' left column.
    auto* cabecera = new QGridLayout(Frame1_);
    cabecera->setContentsMargins(6, 4, 6, 4);
    cabecera->setVerticalSpacing(2);
    const QStringList titulos = {QStringLiteral("Código:"), QStringLiteral("Fecha:"),
                                 QStringLiteral("Lista:")};
    for (int i = 0; i < 3; ++i) {
        auto* l = etiqueta(QStringLiteral("Label%1").arg(i + 1), titulos[i], Frame1_);
        l->setBuddy(txtfields_[i]);
        txtfields_[i]->setParent(Frame1_);
        const int ancho =
            txtfields_[i]->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (i == 0   ? 8
                                                                                : i == 1 ? 10
                                                                                         : 5) +
            16;
        txtfields_[i]->setFixedWidth(ancho);
        cabecera->addWidget(l, i, 0);
        cabecera->addWidget(txtfields_[i], i, 1);
    }

    // Path frame: the output path and the list's name.
    auto* ruta = new QGridLayout(Frame2_);
    ruta->setContentsMargins(6, 4, 6, 4);
    ruta->addWidget(
        etiqueta(QStringLiteral("Label4"), QStringLiteral("Ubicación del Archivo:"), Frame2_), 0,
        0);
    ruta->addWidget(lblRuta_, 1, 0);
    ruta->addWidget(lblLista_, 2, 0);
    ruta->addWidget(lblCarga_, 3, 0);
    ruta->addWidget(CmdEtiquetas_, 0, 1, 4, 1, Qt::AlignRight | Qt::AlignVCenter);
    ruta->setColumnStretch(0, 1);

    // The five buttons in one row at the right, "&Cargar" first.
    auto* botones = new QHBoxLayout;
    botones->setSpacing(4);
    for (QPushButton* b : {cmdCargar_, cmdManual_, cmdExaminar_, CmdBuscar_, cmdExportar_}) {
        botones->addWidget(b);
    }

    auto* superior = new QHBoxLayout;
    superior->addWidget(Frame1_, 0);
    superior->addWidget(Frame2_, 1);
    superior->addLayout(botones, 0);
    superior->setAlignment(botones, Qt::AlignRight | Qt::AlignTop);
    capa->addLayout(superior);

    // Range frame: kind, no-mark box, from, kind of change, to, and its buttons.
    auto* rango = new QHBoxLayout(frmManual_);
    rango->setContentsMargins(6, 4, 6, 4);
    rango->addWidget(CmbTipo_);
    rango->addWidget(chkNoMarcar_);
    const auto agrega = [&](const QString& titulo, QLineEdit* e, int caracteres) {
        auto* l = new QLabel(titulo, frmManual_);
        l->setBuddy(e);
        rango->addWidget(l);
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('0')) * caracteres + 12);
        rango->addWidget(e, caracteres);
    };
    // On screen in the order the keys go: from, to, then the kind of change.
    agrega(QStringLiteral("Desde:"), txtfields_[3], 10);
    agrega(QStringLiteral("Hasta:"), txtfields_[5], 10);
    agrega(QStringLiteral("TipoMov."), txtfields_[4], 3);
    rango->addWidget(cmdMAceptar_);
    rango->addWidget(cmdMCancelar_);
    capa->addWidget(frmManual_);
    frmManual_->hide();

    capa->addWidget(lblRecuperacion_);
    capa->addWidget(MSFlexGrid1_, 1);
    capa->addWidget(lblMotivo_);
    capa->addWidget(PBar_);

    // The tab order of the fields' table, then the buttons and the grid.
    QList<QWidget*> orden = {
        txtfields_[0], txtfields_[1], txtfields_[2], cmdCargar_,    cmdManual_,   cmdExaminar_,
        CmdBuscar_,    cmdExportar_,  CmdEtiquetas_, CmbTipo_,      chkNoMarcar_, txtfields_[3],
        txtfields_[5], txtfields_[4], cmdMAceptar_,  cmdMCancelar_, MSFlexGrid1_};
    for (int i = 0; i + 1 < orden.size(); ++i) {
        setTabOrder(orden[i], orden[i + 1]);
    }
    CmdEtiquetas_->setFocusPolicy(Qt::StrongFocus);
    if (const QScreen* pantalla = screen()) {
        AjustaAPantalla(pantalla->availableGeometry());
    }
}

void FrmTarvelo::AjustaAPantalla(const QRect& libre) {
    // Every visible column of the grid at once on a 1280 x 800 screen; on a
    // smaller one the window takes the room there is (its frame included),
    // and the grid scrolls: every command stays on the screen.
    const QSize disenado(1280, 740);
    QSize marco = frameGeometry().size() - geometry().size();
    if (!isVisible()) {
        marco = QSize(16, 40); // not shown yet: a usual frame and title bar
    }
    const QSize cabe = (libre.size() - marco).expandedTo(QSize(1, 1));
    const QSize tamano = disenado.boundedTo(cabe).expandedTo(minimumSizeHint().boundedTo(cabe));
    resize(tamano);
    move(libre.left() + std::max(0, (libre.width() - tamano.width() - marco.width()) / 2),
         libre.top() + std::max(0, (libre.height() - tamano.height() - marco.height()) / 2));
}

void FrmTarvelo::conecta() {
    EstadoVentana& v = formulario_.ventana();
    for (int i = 0; i < txtfields_.size(); ++i) {
        connect(txtfields_[i], &QLineEdit::textChanged, this, [&v, i](const QString& t) {
            v.campos[i] = t;
            v.avisa();
        });
    }
    connect(CmbTipo_, &QComboBox::currentTextChanged, this, [&v](const QString& t) {
        v.tipoRango = t;
        v.avisa();
    });
    connect(chkNoMarcar_, &QCheckBox::toggled, this, [&v](bool b) {
        v.rangoSinMarcar = b;
        v.avisa();
    });
    campos_->alAceptar = [this](int indice) { return aceptaCampo(indice); };
    campos_->alSalir = [this](int indice) { return aceptaAlSalir(indice); };
    campos_->alEnfocar = [this](int indice) {
        formulario_.ventana().fijaConsultaPorFoco(!campos_->Consulta(indice).isEmpty());
        formulario_.ventana().avisa();
    };
    connect(cmdExaminar_, &QPushButton::clicked, this, &FrmTarvelo::cmdExaminar_Click);
    connect(CmdBuscar_, &QPushButton::clicked, this, &FrmTarvelo::CmdBuscar_Click);
    connect(cmdCargar_, &QPushButton::clicked, this, &FrmTarvelo::cmdCargar_Click);
    connect(cmdManual_, &QPushButton::clicked, this, &FrmTarvelo::cmdManual_Click);
    connect(cmdMAceptar_, &QPushButton::clicked, this, &FrmTarvelo::cmdMAceptar_Click);
    connect(cmdMCancelar_, &QPushButton::clicked, this, &FrmTarvelo::cmdMCancelar_Click);
    connect(cmdExportar_, &QPushButton::clicked, this, &FrmTarvelo::cmdExportar_Click);
    connect(CmdEtiquetas_, &QToolButton::clicked, this, &FrmTarvelo::CmdEtiquetas_Click);
    connect(MSFlexGrid1_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { muestraMotivo(); });
    connect(modelo_, &QAbstractItemModel::modelReset, this, [this] { muestraFilaActual(); });
    connect(modelo_, &QAbstractItemModel::rowsInserted, this, [this] { muestraFilaActual(); });
    // The window hears every key before its controls: the toolbar's keys.
    UtilLin1_->AtiendeTeclasDe(this);
    connect(UtilLin1_, &UtilLin::Click, this, &FrmTarvelo::UtilLin1_Click);
}
