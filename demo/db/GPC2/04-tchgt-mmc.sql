-- The body computer of the demo vehicle is an MMC ECU downloaded through the maker's service.
INSERT INTO TCHGT_CALCULO (NOM_INTERNE, NOM_CALCULO, FAMILLE, TYPE_TCHGT) VALUES ('ZK', 'BSIQ204', 'BSI', 'MMC');
