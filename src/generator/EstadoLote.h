#pragma once

#include "generator/CabeceraLote.h"
#include "generator/EstadosAlCargar.h"
#include "generator/FilasLote.h"
#include "generator/VentanaCarga.h"

#include "utility_library/CargaIncompleta.h"

#include <QHash>
#include <QString>
#include <functional>
#include <optional>

// What the batch core keeps between commands: the loaded rows and what they
// were loaded with, and the progress of the command that runs. A front end
// shows it (the window) or reads it once the command ends (tarvelo-lote).
class EstadoLote {
public:
    virtual ~EstadoLote() = default;

    // The batch's rows, numbered from 1.
    FilasLote filas;
    // The header the rows were loaded with; none while no load is held. The generation writes this
    // header, whatever the request says.
    std::optional<CabeceraLote> cabecera;
    // Set by the batch reload: the rows are a stored batch whose Id cells
    // name MV_TARVELO rows, and a generation regenerates it.
    bool loteRecargado = false;
    // Set when the rows' load ended on a failure before reading its whole
    // source. A generation asks before sending such rows and records it
    // with the batch for the witness.
    std::optional<CargaIncompleta> cargaIncompleta;
    // Set by a pending load that ran to its end: the day it loaded for and
    // the days it caught up on. A new batch of these rows records the day.
    std::optional<VentanaCarga> cargaPendiente;
    // The highest row of the batch table when the rows were loaded: the
    // rows other batches record after it were sent after the load.
    std::optional<qint64> ultimaFilaAlCargar;
    // The days without a batch whose offers the pending load took, as said
    // to the operator (empty: none).
    QString textoRecuperacion;
    // The state each loaded price row (by its ID) had when it was read: the
    // generation marks a row as sent only while it is still in that state.
    EstadosAlCargar estadosAlCargar;
    // The regular price (thousandths) of each loaded price row (by its ID)
    // whose price is an offer: an offer at or above it alerts.
    QHash<qint64, qint64> regularesDeOferta;

    // Progress of the running load or generation.
    int progresoMin = 0;
    int progresoMax = 100;
    int progresoValor = 0;

    // Rows with something loaded.
    int FilasCargadas() const;
    // Called by the core after it changed something a front end shows.
    virtual void avisa() {}
};
