-- Parameter database of the workshop (file "FichierCBDParam=", default GPC2.FDB, in the folder
-- PATH_CBDPARAM): the fault labels.
-- UTF-8 text; the database keeps its texts in Windows-1252.

-- The faults of each ECU (its identifier): the method code followed by its characterisation,
-- the P-code without decoration ("0120") and the label, coded for the sentence expander.
CREATE TABLE DEFAUT (
    ID_CALCULATEUR INTEGER NOT NULL,
    CODE_METHODE   VARCHAR(20) NOT NULL,
    PCODE          VARCHAR(10),
    LIBELLE        VARCHAR(2000),
    CONSTRAINT PK_DEFAUT PRIMARY KEY (ID_CALCULATEUR, CODE_METHODE)
);
CREATE INDEX IDX_DEFAUT_PCODE ON DEFAUT (ID_CALCULATEUR, PCODE);

-- The passenger-compartment faults: absolute labels by P-code, the same for every ECU, with the
-- method code that stands for them.
CREATE TABLE DEFAUT_HABITACLE (
    PCODE        VARCHAR(10) NOT NULL,
    CODE_METHODE VARCHAR(20),
    LIBELLE      VARCHAR(2000),
    CONSTRAINT PK_DEFAUT_HABITACLE PRIMARY KEY (PCODE)
);

-- The program reads with the login of the setup, whoever it is.
GRANT SELECT ON DEFAUT TO PUBLIC;
GRANT SELECT ON DEFAUT_HABITACLE TO PUBLIC;
