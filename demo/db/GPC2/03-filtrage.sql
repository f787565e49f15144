-- The fault filter: the P-codes that apply on a vehicle (its internal name) for an ECU family,
-- each with an optional replacement code (method code and characterisation) that a centralised
-- system reports in its place. A vehicle with rows for the family "BMF" is a host system.
CREATE TABLE FILTRAGE_DEFAUT (
    NOM_INTERNE        VARCHAR(32) NOT NULL,
    CODE_FAMILLE       VARCHAR(32) NOT NULL,
    PCODE              VARCHAR(10) NOT NULL,
    PCODE_REMPLACEMENT VARCHAR(20),
    CONSTRAINT PK_FILTRAGE_DEFAUT PRIMARY KEY (NOM_INTERNE, CODE_FAMILLE, PCODE)
);

GRANT SELECT ON FILTRAGE_DEFAUT TO PUBLIC;

INSERT INTO FILTRAGE_DEFAUT (NOM_INTERNE, CODE_FAMILLE, PCODE, PCODE_REMPLACEMENT) VALUES ('ZK', 'BMF', 'P0120', NULL);
INSERT INTO FILTRAGE_DEFAUT (NOM_INTERNE, CODE_FAMILLE, PCODE, PCODE_REMPLACEMENT) VALUES ('ZK', 'ECOLE', 'P0500', '21A');
