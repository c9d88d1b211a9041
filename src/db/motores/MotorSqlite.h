#pragma once

#include "db/motores/Motor.h"

// SQLite, through Qt's driver linked with the program's own SQLite.
class MotorSqlite : public Motor {
public:
    Plataforma plataforma() const override { return Plataforma::Sqlite; }
    QString nombre() const override;
    QString controladorQt() const override;
    QStringList explicaFalloDeConexion(const QString& descripcion, const QString& servidor,
                                       int puerto, const QString& base,
                                       const QString& usuario) const override;
    QString producto() const override;
    void capacidades(CapacidadesMotor& c, bool odbc) const override;
    QString opcionesDeConexion(int segundos) const override;
    QStringList ordenesDeSesion(const QString& ordenFecha) const override;
    void leeCodigoDeError(const QString& codigo, QString& sqlState, qint32& nativo) const override;
    bool enProceso() const override;
    bool esEsperaAgotada(qint32 nativo) const override;
    QString explicaFallo(const QString& texto, const QString& sqlState, qint32 nativo,
                         bool enlacePerdido) const override;
    QString diaDe(const QString& columna) const override;
    QString tablaConIdDeFila() const override;
    QString archivoEsquema() const override;
    bool reescribeSqlDeLaSuite() const override { return true; }
    bool descartaTodoSet() const override { return true; }
    bool fechasLiteralesIso() const override { return true; }
    QString colacionDeTexto() const override;
    QString ahora() const override;
    bool fechasComoTexto() const override { return true; }
    bool preparaPuntosDeGuardado() const override { return true; }
    bool preparaBaseQt(QSqlDatabase& db) const override;
    QString describeBase(const QString& base, const QString& servidor, int puerto) const override;
};
