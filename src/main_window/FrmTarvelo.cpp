#include "main_window/FrmTarvelo.h"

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
#include <QScrollBar>
#include <QSettings>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

const QString FrmTarvelo::kTitulo =
    QStringLiteral("Generador de novedades de precios para sucursales / Puntos de Venta");

namespace {

// Width of each visible cell in characters (the fixed record's layout).
constexpr int kAnchoCeldas[FilaNovedad::Columnas] = {4, 9, 30, 15, 9, 9, 9, 9, 1,
                                                     1, 2, 13, 1,  2, 9, 6, 0, 0};

} // namespace

FrmTarvelo::FrmTarvelo(FormularioLote& formulario, ConsultasVentana* consultas, QWidget* padre)
    : QMainWindow(padre), formulario_(formulario), lote_(formulario.lote()), consultas_(consultas),
      campos_(new CamposVentana(this)),
      modelo_(new ModeloGrilla(formulario.ventana().filas, this)) {
    setObjectName(QStringLiteral("FrmTarvelo"));
    setWindowTitle(kTitulo);
    armaControles();
    armaDisposicion();
    conecta();
    campos_->fijaColorFoco(ModGlobal::gColorFondo);
    formulario_.ventana().alCambiar = [this](unsigned areas) { muestraEstado(areas); };
    // Before "&Generar" asks, the grid already shows which prices alert.
    lote_.fijaAlertasAlCargar(true);
    muestraEstado(EstadoVentana::Todo);
    ajustaColumnas();
}

FrmTarvelo::~FrmTarvelo() {
    formulario_.ventana().alCambiar = nullptr;
}

void FrmTarvelo::muestraEstado(unsigned areas) {
    const EstadoVentana& v = formulario_.ventana();
    if (areas & EstadoVentana::Campos) {
        for (int i = 0; i < txtfields_.size(); ++i) {
            if (txtfields_[i]->text() != v.campos.value(i)) {
                txtfields_[i]->setText(v.campos.value(i));
            }
        }
    }
    if (areas & EstadoVentana::Habilitacion) {
        for (int i = 0; i < txtfields_.size(); ++i) {
            txtfields_[i]->setEnabled(v.campoHabilitado(i));
        }
        using C = ControlVentana;
        cmdExaminar_->setEnabled(v.habilitado(C::Examinar));
        CmdBuscar_->setEnabled(v.habilitado(C::Buscar));
        cmdManual_->setEnabled(v.habilitado(C::Manual));
        cmdCargar_->setEnabled(v.habilitado(C::Cargar));
        cmdExportar_->setEnabled(v.habilitado(C::Generar));
        CmdEtiquetas_->setEnabled(v.habilitado(C::Etiquetas));
        const std::pair<ComandoUtilLin, C> comandos[] = {
            {ComandoUtilLin::Nuevo, C::Nuevo},       {ComandoUtilLin::Borrar, C::Borrar},
            {ComandoUtilLin::Reporte, C::Reporte},   {ComandoUtilLin::Consultar, C::Consultar},
            {ComandoUtilLin::Planilla, C::Planilla}, {ComandoUtilLin::Cancelar, C::Cancelar},
            {ComandoUtilLin::Grabar, C::Grabar},     {ComandoUtilLin::Cerrar, C::Cerrar},
        };
        for (const auto& [comando, control] : comandos) {
            UtilLin1_->fijaHabilitado(comando, v.habilitado(control));
        }
    }
    if (areas & EstadoVentana::Etiquetas) {
        lblLista_->setText(v.textoLista);
        lblRuta_->setText(v.textoRuta);
        lblRuta_->setToolTip(v.ayudaRuta);
        lblRecuperacion_->setText(v.textoRecuperacion);
        lblRecuperacion_->setVisible(!v.textoRecuperacion.isEmpty());
        lblCarga_->setText(v.cargaIncompleta ? v.cargaIncompleta->texto() : QString());
        lblCarga_->setVisible(v.cargaIncompleta.has_value());
    }
    if (areas & EstadoVentana::RangoManual) {
        frmManual_->setVisible(v.rangoVisible);
        if (CmbTipo_->currentText() != v.tipoRango) {
            CmbTipo_->setCurrentText(v.tipoRango);
        }
        chkNoMarcar_->setChecked(v.rangoSinMarcar);
    }
    if (areas & EstadoVentana::Progreso) {
        PBar_->setRange(v.progresoMin, std::max(v.progresoMin + 1, v.progresoMax));
        PBar_->setValue(v.progresoValor);
    }
}

void FrmTarvelo::ajustaColumnas() {
    const QFontMetrics fm(MSFlexGrid1_->font());
    const QFontMetrics fh(MSFlexGrid1_->horizontalHeader()->font());
    const QStringList& encabezados = FilaNovedad::Encabezados();
    for (int c = 0; c < FilaNovedad::Columnas; ++c) {
        // The row's source and its mark are the program's, not the operator's.
        MSFlexGrid1_->setColumnHidden(c, FilaNovedad::Oculta(c));
        if (FilaNovedad::Oculta(c) || kAnchoCeldas[c] == 0) {
            continue;
        }
        const int celdas = fm.horizontalAdvance(QString(kAnchoCeldas[c], QLatin1Char('0')));
        const int encabezado = fh.horizontalAdvance(encabezados[c]);
        MSFlexGrid1_->setColumnWidth(c, std::max(celdas, encabezado) + 8);
    }
}

void FrmTarvelo::muestraFilaActual() {
    // The grid always has a current row once it has one, highlighted and in
    // view: the focus that lands on it is seen, and Down goes to the row
    // after the one shown.
    QModelIndex actual = MSFlexGrid1_->currentIndex();
    if (!actual.isValid() && modelo_->rowCount() > 0) {
        int columna = 0;
        while (columna < modelo_->columnCount() && MSFlexGrid1_->isColumnHidden(columna)) {
            ++columna;
        }
        actual = modelo_->index(0, std::min(columna, modelo_->columnCount() - 1));
        MSFlexGrid1_->selectionModel()->setCurrentIndex(actual, QItemSelectionModel::NoUpdate);
    }
    if (actual.isValid() &&
        !MSFlexGrid1_->selectionModel()->isRowSelected(actual.row(), QModelIndex())) {
        MSFlexGrid1_->selectionModel()->select(
            actual, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    muestraMotivo();
}

void FrmTarvelo::muestraMotivo() {
    const QModelIndex actual = MSFlexGrid1_->currentIndex();
    const FilasLote& filas = formulario_.ventana().filas;
    QStringList partes;
    if (actual.isValid()) {
        const QString motivos = filas.Motivos(actual.row() + 1);
        if (!motivos.isEmpty()) {
            partes << QString(motivos).replace(QLatin1Char('\n'), QStringLiteral("; "));
        }
        // A cell too narrow for its value shows it cut, with a mark; here it
        // is whole, for the current row.
        const QFontMetrics fm(MSFlexGrid1_->font());
        for (int c = 0; c < modelo_->columnCount(); ++c) {
            if (MSFlexGrid1_->isColumnHidden(c)) {
                continue;
            }
            const QString texto = modelo_->index(actual.row(), c).data().toString();
            if (!DelegadoCelda::Cabe(fm, texto, MSFlexGrid1_->columnWidth(c))) {
                partes << QStringLiteral("%1 %2").arg(
                    modelo_->headerData(c, Qt::Horizontal).toString().trimmed(), texto.trimmed());
            }
        }
    }
    lblMotivo_->setText(partes.isEmpty() ? QString()
                                         : QStringLiteral("Fila %1: %2")
                                               .arg(actual.row() + 1)
                                               .arg(partes.join(QStringLiteral("; "))));
}

void FrmTarvelo::enfoca(QLineEdit* campo, bool todo) {
    if (campo && ocupado()) {
        // Disabled until the command ends: the focus goes there then.
        focoPedido_ = campo;
        if (todo) {
            campo->setSelection(0, int(campo->text().size()));
        }
        return;
    }
    if (!campo || !campo->isEnabled()) {
        return;
    }
    campo->setFocus(Qt::OtherFocusReason);
    if (todo) {
        campo->setSelection(0, int(campo->text().size()));
    }
}

class FrmTarvelo::Ocupacion {
public:
    explicit Ocupacion(FrmTarvelo& v) : v_(v) {
        if (v_.ocupado_++ > 0) {
            return;
        }
        foco_ = QApplication::focusWidget();
        v_.formulario_.ventana().fijaOcupado(true);
        v_.formulario_.ventana().avisa();
        // Esc belongs to the banner while the command runs.
        qApp->installEventFilter(&v_);
    }
    ~Ocupacion() {
        if (--v_.ocupado_ > 0) {
            return;
        }
        qApp->removeEventFilter(&v_);
        v_.formulario_.ventana().fijaOcupado(false);
        v_.formulario_.ventana().avisa();
        // Where the command asked for the focus, or where it was before.
        QWidget* pedido = v_.focoPedido_;
        v_.focoPedido_ = nullptr;
        if (pedido && pedido->isEnabled() && pedido->isVisible()) {
            pedido->setFocus(Qt::OtherFocusReason);
        } else if (foco_ && foco_->isEnabled() && foco_->isVisible()) {
            foco_->setFocus(Qt::OtherFocusReason);
        } else {
            v_.focoPorDefecto();
        }
    }
    Ocupacion(const Ocupacion&) = delete;
    Ocupacion& operator=(const Ocupacion&) = delete;

private:
    FrmTarvelo& v_;
    QPointer<QWidget> foco_;
};

void FrmTarvelo::correSolo(const QString& rutina, const std::function<void()>& trabajo) {
    if (ocupado()) {
        return;
    }
    const Ocupacion ocupacion(*this);
    corre(rutina, trabajo);
}

void FrmTarvelo::focoPorDefecto() {
    for (QWidget* w : std::initializer_list<QWidget*>{txtfields_[0], cmdExportar_, cmdCargar_}) {
        if (w->isEnabled() && w->isVisible()) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    MSFlexGrid1_->setFocus(Qt::OtherFocusReason);
}

void FrmTarvelo::corre(const QString& rutina, const std::function<void()>& trabajo) {
    const Pasos pasos(
        [&rutina](const ErrorKX& e) { return LoteNovedades::ReportaError(e, rutina); });
    pasos.paso(trabajo);
    modelo_->sincroniza();
    // Reasons may have come or gone with the command.
    muestraFilaActual();
    recuperaTeclado();
}

void FrmTarvelo::recuperaTeclado() {
    // The banner of a load is a window of its own: once it is gone the
    // keyboard comes back here, so the run can go on with keys alone.
    if (isVisible() && !isActiveWindow()) {
        activateWindow();
    }
}

void FrmTarvelo::Carga() {
    Skins::AplicaSkin(this);
    // A batch an earlier run committed and never published goes out first.
    const QStringList avisos = lote_.PublicaPendientes();
    if (!avisos.isEmpty()) {
        operador().MsgBox(avisos.join(QStringLiteral("\r\n")),
                          Operador::SoloAceptar | Operador::IconoExclamacion,
                          QStringLiteral("Aviso al operador..."));
    }
    InicializaFormulario();
}

void FrmTarvelo::InicializaFormulario() {
    formulario_.InicializaFormulario();
    modelo_->sincroniza();
    // A new batch starts at its first row and first column.
    MSFlexGrid1_->scrollToTop();
    MSFlexGrid1_->horizontalScrollBar()->setValue(0);
    enfoca(txtfields_[0], false);
}

bool FrmTarvelo::aceptaCampo(int indice) {
    CampoValida(txtfields_.value(indice));
    return !validacionFallida_;
}

void FrmTarvelo::CampoValida(QLineEdit* campo) {
    validacionFallida_ = false;
    const int indice = int(txtfields_.indexOf(campo));
    if (indice < 0) {
        return;
    }
    formulario_.ventana().campos[indice] = campo->text();
    if (!aceptaCambioDeCabecera(indice)) {
        validacionFallida_ = true;
        enfoca(campo, false);
        return;
    }
    // A code reloads a stored batch, with its banner: one command at a time.
    const Ocupacion ocupacion(*this);
    ValidaCampo valida(formulario_);
    const ValidaCampo::Resultado r = valida.Valida(indice);
    modelo_->sincroniza();
    recuperaTeclado();
    switch (r) {
    case ValidaCampo::Resultado::Rechazado:
        validacionFallida_ = true;
        operador().MsgBox(valida.mensaje(), Operador::SoloAceptar | Operador::IconoInformacion,
                          QStringLiteral("Aviso al operador..."));
        enfoca(campo, false);
        break;
    case ValidaCampo::Resultado::CodigoNuevo:
        enfoca(txtfields_[1], false);
        break;
    case ValidaCampo::Resultado::Aceptado:
    case ValidaCampo::Resultado::LoteRecargado:
        break;
    }
}

bool FrmTarvelo::aceptaCambioDeCabecera(int indice) {
    EstadoVentana& v = formulario_.ventana();
    const QString nombre = EstadoVentana::kCamposDeDatos.value(indice);
    // The code field is only open while nothing is loaded.
    if (!v.cabecera || nombre.compare(QLatin1String("Codigo"), Qt::CaseInsensitive) == 0 ||
        !FormularioLote::EsDeCabecera(nombre) ||
        FormularioLote::Coincide(*v.cabecera, nombre, v.campos[indice]) ||
        lote_.FilasSinGenerar() == 0) {
        return true;
    }
    if (lote_.ConfirmaDescartar()) {
        // Starting over under the new value.
        lote_.VaciaLote();
        modelo_->sincroniza();
        return true;
    }
    formulario_.MuestraCabecera(*v.cabecera);
    return false;
}

void FrmTarvelo::ConsultaCampo() {
    const int indice = campos_->indiceActual();
    const QString tipo = campos_->Consulta(indice).toUpper();
    // A field the operator cannot see or use (the range frame closed) is no
    // longer the one a lookup is for.
    QLineEdit* destino = txtfields_.value(indice);
    if (tipo.isEmpty() || !destino || !destino->isVisible() || !destino->isEnabled()) {
        return;
    }
    EstadoVentana& v = formulario_.ventana();
    QString valor;
    if (tipo == QLatin1String("FECHA")) {
        valor = QlUtil::EligeFecha();
    } else if (!consultas_) {
        return;
    } else if (tipo == QLatin1String("V_MA_PRECIOS")) {
        valor = consultas_->Consulta({tipo, lote_.repositorio().ConsultaListasDeVenta(),
                                      QStringLiteral("IDLISTA"), v.campos.value(indice)});
    } else if (tipo == QLatin1String("NOVEDADES")) {
        CmdBuscar_Click();
        return;
    } else if (tipo == QLatin1String("V_MA_ARTICULOS") &&
               v.tipoRango.compare(QLatin1String("Familia"), Qt::CaseInsensitive) == 0) {
        // A range of families is chosen among families, in their tree.
        valor =
            consultas_
                ->Consulta({QStringLiteral("V_TA_FAMILIAS"), lote_.repositorio().ConsultaFamilias(),
                            QStringLiteral("IDFAMILIA"), v.campos.value(indice), true})
                .trimmed();
    } else if (tipo == QLatin1String("V_MA_ARTICULOS")) {
        valor = consultas_
                    ->Consulta({tipo, QStringLiteral("V_MA_ARTICULOS"),
                                QStringLiteral("IDARTICULO"), v.campos.value(indice)})
                    .trimmed();
    } else {
        return;
    }
    // Leaving the lookup without a choice leaves the field as it was.
    if (valor.trimmed().isEmpty()) {
        return;
    }
    v.campos[indice] = valor;
    v.avisa();
    QLineEdit* campo = txtfields_[indice];
    if (campo->isEnabled()) {
        campo->setFocus(Qt::OtherFocusReason);
    }
    campos_->TeclaEnCampo(indice, 13, false);
}

void FrmTarvelo::UtilLin1_Click(const QString& boton) {
    const QString b = boton.toUpper();
    if (ocupado()) {
        return;
    }
    // Esc closes the innermost thing open: the range frame before the batch.
    if (b == QLatin1String("CANCELAR") && formulario_.ventana().rangoVisible) {
        cierraRangoManual();
        return;
    }
    corre(QStringLiteral("UtilLin1_Click"), [&] {
        if (b == QLatin1String("NUEVO") || b == QLatin1String("CANCELAR")) {
            if (!lote_.ConfirmaDescartar()) {
                return;
            }
            InicializaFormulario();
            enfoca(txtfields_[0], true);
        } else if (b == QLatin1String("CONSULTAR")) {
            ConsultaCampo();
        } else if (b == QLatin1String("REPORTE")) {
            formulario_.ImprimeTestigo(false);
        } else if (b == QLatin1String("CERRAR")) {
            close();
        }
    });
}

bool FrmTarvelo::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == MSFlexGrid1_ && evento->type() == QEvent::FocusIn) {
        // Tab or Shift+Enter into the grid lands on a row that is seen.
        muestraFilaActual();
        MSFlexGrid1_->scrollTo(MSFlexGrid1_->currentIndex());
    }
    if (objeto == MSFlexGrid1_ && evento->type() == QEvent::KeyPress) {
        // The access key of a disabled command moves no row (the grid would
        // search for its letter).
        const auto* k = static_cast<QKeyEvent*>(evento);
        if ((k->modifiers() & Qt::AltModifier) && !(k->modifiers() & Qt::ControlModifier) &&
            !k->text().isEmpty() && k->text().at(0).isPrint()) {
            return true;
        }
    }
    // Only while a command runs, and only for this window's keys: a question
    // asked meanwhile answers its own Esc.
    const bool tecla =
        evento->type() == QEvent::KeyPress || evento->type() == QEvent::ShortcutOverride;
    if (!ocupado() || !tecla || QApplication::activeModalWidget() != nullptr) {
        return QMainWindow::eventFilter(objeto, evento);
    }
    auto* k = static_cast<QKeyEvent*>(evento);
    auto* w = qobject_cast<QWidget*>(objeto);
    if (k->key() != Qt::Key_Escape || !w || w->window() != this) {
        return QMainWindow::eventFilter(objeto, evento);
    }
    if (evento->type() == QEvent::KeyPress && !k->isAutoRepeat()) {
        // The pending load offers no cancel: Esc then does nothing at all.
        lote_.cartel().PideCancelar();
    }
    k->accept();
    return true;
}

void FrmTarvelo::closeEvent(QCloseEvent* e) {
    // A command that runs finishes first; loaded rows are not dropped unasked.
    if (ocupado() || !lote_.ConfirmaDescartar()) {
        e->ignore();
        return;
    }
    hide();
    e->accept();
    Q_EMIT descargada();
}

void FrmTarvelo::cmdExaminar_Click() {
    corre(QStringLiteral("cmdExaminar_Click"), [&] {
        EstadoVentana& v = formulario_.ventana();
        const QString actual =
            v.hayRuta() ? QFileInfo(ArchivosCambio::RutaLocal(v.textoRuta)).path() : QString();
        const QString elegida =
            operador().EligeCarpeta(QStringLiteral("Ubicación del Archivo"), actual);
        // Leaving the dialog without a choice keeps the path as it was.
        if (elegida.trimmed().isEmpty()) {
            return;
        }
        v.fijaRuta(LoteNovedades::RutaDeCarpeta(elegida));
        v.avisa();
    });
}

void FrmTarvelo::CmdBuscar_Click() {
    if (!consultas_) {
        return;
    }
    corre(QStringLiteral("CmdBuscar_Click"), [&] {
        const QString sql = lote_.repositorio().ConsultaListasConNovedades(Reloj::hoy());
        const int indice = campos_->IndiceCampo(QStringLiteral("IdLista"));
        EstadoVentana& v = formulario_.ventana();
        const QString valor = consultas_->Consulta(
            {QStringLiteral("NOVEDADES"), sql, QStringLiteral("IDLISTA"), v.campos.value(indice)});
        if (valor.trimmed().isEmpty()) {
            return;
        }
        v.campos[indice] = valor;
        v.avisa();
        campos_->fijaActual(indice);
        if (txtfields_[indice]->isEnabled()) {
            txtfields_[indice]->setFocus(Qt::OtherFocusReason);
        }
        campos_->TeclaEnCampo(indice, 13, false);
    });
}

void FrmTarvelo::cmdCargar_Click() {
    if (ocupado() || !lote_.ConfirmaDescartar()) {
        return;
    }
    correSolo(QStringLiteral("cmdCargar_Click"), [&] { enfocaRechazado(formulario_.Carga()); });
}

void FrmTarvelo::enfocaRechazado(const ResultadoCarga& r) {
    // A header field the load refused is where the operator goes on.
    if (r.estado == ResultadoCarga::Estado::Rechazado && !r.campo.isEmpty()) {
        const int indice = campos_->IndiceCampo(r.campo);
        if (QLineEdit* campo = txtfields_.value(indice)) {
            enfoca(campo, true);
        }
    }
}

bool FrmTarvelo::confirmaCabeceraCambiada() {
    // A header field edited after a load and left without Enter is
    // accepted now, as Enter would: a range never goes under a header the
    // fields do not show.
    const EstadoVentana& v = formulario_.ventana();
    for (const char* nombre : {"Fecha", "IdLista"}) {
        const int indice = campos_->IndiceCampo(QLatin1String(nombre));
        if (v.cabecera && lote_.FilasSinGenerar() > 0 &&
            !FormularioLote::Coincide(*v.cabecera, QLatin1String(nombre), v.campos.value(indice))) {
            CampoValida(txtfields_[indice]);
            if (validacionFallida_) {
                return false;
            }
        }
    }
    return true;
}

bool FrmTarvelo::aceptaAlSalir(int indice) {
    // Tab and Shift+Tab accept a header field as Enter does when it holds a
    // new value; an empty one is left as it is (the load says what it lacks).
    const QString nombre = EstadoVentana::kCamposDeDatos.value(indice);
    const EstadoVentana& v = formulario_.ventana();
    const QString texto = v.campos.value(indice).trimmed();
    if (texto.isEmpty()) {
        return true;
    }
    if (nombre == QLatin1String("IdLista")) {
        if (v.lista() && v.lista()->EsCodigo(texto) &&
            (!v.cabecera || FormularioLote::Coincide(*v.cabecera, nombre, texto))) {
            return true;
        }
    } else if (nombre != QLatin1String("Fecha")) {
        return true;
    }
    CampoValida(txtfields_[indice]);
    return !validacionFallida_;
}

void FrmTarvelo::cmdManual_Click() {
    corre(QStringLiteral("cmdManual_Click"), [&] {
        formulario_.AbreRangoManual();
        enfoca(txtfields_[3], false);
    });
}

void FrmTarvelo::cmdMAceptar_Click() {
    if (ocupado() || !confirmaCabeceraCambiada()) {
        return;
    }
    correSolo(QStringLiteral("cmdMAceptar_Click"), [&] {
        const ResultadoCarga r = formulario_.AceptaRangoManual();
        if (r.estado == ResultadoCarga::Estado::Rechazado && !r.campo.isEmpty()) {
            enfocaRechazado(r);
            return;
        }
        // The range frame is gone: the next range is one key away.
        focoPedido_ = cmdManual_;
    });
}

void FrmTarvelo::cmdMCancelar_Click() {
    cierraRangoManual();
}

void FrmTarvelo::cierraRangoManual() {
    corre(QStringLiteral("cmdMCancelar_Click"), [&] {
        formulario_.CierraRangoManual();
        // Its fields are gone: CONSULTAR has nothing to look up.
        formulario_.ventana().fijaConsultaPorFoco(false);
        formulario_.ventana().avisa();
    });
    if (cmdManual_->isEnabled()) {
        cmdManual_->setFocus(Qt::OtherFocusReason);
    }
}

void FrmTarvelo::cmdExportar_Click() {
    correSolo(QStringLiteral("cmdExportar_Click"), [&] {
        const ResultadoGeneracion r = formulario_.Genera();
        if (r.estado == ResultadoGeneracion::Estado::Generado ||
            r.estado == ResultadoGeneracion::Estado::Regenerado) {
            enfoca(txtfields_[0], false);
        }
    });
}

void FrmTarvelo::CmdEtiquetas_Click() {
    correSolo(QStringLiteral("CmdEtiquetas_Click"), [&] { formulario_.ImprimeTestigo(true); });
}
