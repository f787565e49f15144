-- The remote services: the vehicles (internal names) of the extended perimeter, whose remote
-- operations are acknowledged to the server; the ECU systems (IEA code) of a vehicle that are
-- downloaded under compatibility management; the labels of the server's coding mnemonics.
CREATE TABLE STC_PERIMETRE (
    NOM_INTERNE VARCHAR(32) NOT NULL,
    ETENDU      SMALLINT DEFAULT 0 NOT NULL,
    CONSTRAINT PK_STC_PERIMETRE PRIMARY KEY (NOM_INTERNE)
);

CREATE TABLE DEPENDANCE_SYSTEME (
    NOM_INTERNE VARCHAR(32) NOT NULL,
    CODE_IEA    VARCHAR(8) NOT NULL,
    GDC         SMALLINT DEFAULT 0 NOT NULL,
    CONSTRAINT PK_DEPENDANCE_SYSTEME PRIMARY KEY (NOM_INTERNE, CODE_IEA)
);

CREATE TABLE LIBELLE_MNEMO (
    MNEMO   VARCHAR(32) NOT NULL,
    LIBELLE VARCHAR(255) NOT NULL,
    CONSTRAINT PK_LIBELLE_MNEMO PRIMARY KEY (MNEMO)
);

GRANT SELECT ON STC_PERIMETRE TO PUBLIC;
GRANT SELECT ON DEPENDANCE_SYSTEME TO PUBLIC;
GRANT SELECT ON LIBELLE_MNEMO TO PUBLIC;

-- The later van is in the extended perimeter; the saloon is not.
INSERT INTO STC_PERIMETRE (NOM_INTERNE, ETENDU) VALUES ('ZKU', 1);
INSERT INTO STC_PERIMETRE (NOM_INTERNE, ETENDU) VALUES ('ZK', 0);
-- The brakes (IEA 40) of the demo vehicle are downloaded under compatibility management.
INSERT INTO DEPENDANCE_SYSTEME (NOM_INTERNE, CODE_IEA, GDC) VALUES ('ZK', '40', 1);
INSERT INTO DEPENDANCE_SYSTEME (NOM_INTERNE, CODE_IEA, GDC) VALUES ('ZK', '12', 0);
INSERT INTO LIBELLE_MNEMO (MNEMO, LIBELLE) VALUES ('ALARME', 'Alarme anti-intrusion');
INSERT INTO LIBELLE_MNEMO (MNEMO, LIBELLE) VALUES ('RETRO', 'Rétroviseurs rabattables');
-- The mnemonics that the automatic coding of the injection ECU receives.
INSERT INTO LIBELLE_MNEMO (MNEMO, LIBELLE) VALUES ('CLIM', 'Compresseur de climatisation');
INSERT INTO LIBELLE_MNEMO (MNEMO, LIBELLE) VALUES ('REGUL', 'Régulateur de vitesse');
INSERT INTO LIBELLE_MNEMO (MNEMO, LIBELLE) VALUES ('ECO', 'Mode de conduite économique');
INSERT INTO LIBELLE_MNEMO (MNEMO, LIBELLE) VALUES ('STT', 'Arrêt et redémarrage automatiques du moteur');
INSERT INTO LIBELLE_MNEMO (MNEMO, LIBELLE) VALUES ('FAP', 'Filtre à particules');
INSERT INTO LIBELLE_MNEMO (MNEMO, LIBELLE) VALUES ('ATTELAGE', 'Attelage de remorque');
INSERT INTO LIBELLE_MNEMO (MNEMO, LIBELLE) VALUES ('LIMIT', 'Limiteur de vitesse');
