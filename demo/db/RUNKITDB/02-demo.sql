-- Demo data of the engine database.

INSERT INTO FAMILLE (CODE_FAMILLE, LIBELLE_FAMILLE, NOM_BMP_TG) VALUES ('INJ', '@P950001-THESAU', 'inj.bmp');
INSERT INTO FAMILLE (CODE_FAMILLE, LIBELLE_FAMILLE, NOM_BMP_TG) VALUES ('ABS', '@P950002-THESAU', 'abs.bmp');
INSERT INTO FAMILLE (CODE_FAMILLE, LIBELLE_FAMILLE, NOM_BMP_TG) VALUES ('BSI', '@P950003-THESAU', 'bsi.bmp');
INSERT INTO FAMILLE (CODE_FAMILLE, LIBELLE_FAMILLE, NOM_BMP_TG) VALUES ('AIRBAG', '@P950004-THESAU', '  airbag.bmp  ');
INSERT INTO FAMILLE (CODE_FAMILLE, LIBELLE_FAMILLE, NOM_BMP_TG) VALUES ('CLIM', '@P950006-THESAU', 'clim.bmp');
-- Families that only the global test meets: an automatic gearbox of another vehicle, an ECU
-- of a newer version and a sunroof that never answers (its picture is missing).
INSERT INTO FAMILLE (CODE_FAMILLE, LIBELLE_FAMILLE, NOM_BMP_TG) VALUES ('BVA', '@P950007-THESAU', 'bva.bmp');
INSERT INTO FAMILLE (CODE_FAMILLE, LIBELLE_FAMILLE, NOM_BMP_TG) VALUES ('AFIL', '@P950008-THESAU', 'afil.bmp');
INSERT INTO FAMILLE (CODE_FAMILLE, LIBELLE_FAMILLE, NOM_BMP_TG) VALUES ('TOIT', '@P950009-THESAU', 'toit.bmp');
-- The gearbox of the demo vehicle, whose faults and journal the gearbox tree reads.
INSERT INTO FAMILLE (CODE_FAMILLE, LIBELLE_FAMILLE, NOM_BMP_TG) VALUES ('BVM', '@P950013-THESAU', 'bvm.bmp');
-- A family the database knows without a label or a picture.
INSERT INTO FAMILLE (CODE_FAMILLE, LIBELLE_FAMILLE, NOM_BMP_TG) VALUES ('DIVERS', NULL, NULL);

-- The diesel engine of the demo vehicle ZK has a label of its own.
INSERT INTO FAMILLE_VEHICULE (CODE_FAMILLE, NOM_INTERNE, LIBELLE_FAMILLE) VALUES ('INJ', 'ZK', '@P950005-THESAU');
