<!DOCTYPE arbdiag PUBLIC "-//RZ2000//DTD ARBDIAG//FR">
<!-- Identification et tests du véhicule -->
<arbdiag numfich=more0004>
<cel>
<debut poslig=1 poscol=1 destl=2 destc=1>
<par>
<phrase code=963805>
</phrase>
</par>
</debut>
<act poslig=2 poscol=1 destl=6 destc=1>
<par>
<phrase code=963806>
</phrase>
</par>
<testactionneurs>
<type>ACT_POMPE
</type>
<famille>INJ
</famille>
</testactionneurs>
</act>
<act poslig=3 poscol=1 destl=8 destc=1>
<par>
<phrase code=963807>
</phrase>
</par>
<telecodage>
<type>CODAGE_INJ
</type>
<famille>INJ
</famille>
<systeme>NRC16
</systeme>
</telecodage>
</act>
<test poslig=6 poscol=1 destouil=3 destouic=1 destnonl=7 destnonc=1>
<par>
<phrase code=963821>
</phrase>
</par>
</test>
<result poslig=7 poscol=1>
<par>
<phrase code=963822>
</phrase>
</par>
</result>
<act poslig=8 poscol=1 destl=4 destc=1>
<par>
<phrase code=963823>
</phrase>
</par>
</act>
<act poslig=4 poscol=1 destl=5 destc=1>
<exec>
<identification>
<par>
<phrase code=963808>
</phrase>
</par>
<optionaux>
<descr>OPT_ATTELAGE
</descr>
<par>
<phrase code=963809>
</phrase>
</par>
</optionaux>
</identification>
</exec>
</act>
<result poslig=5 poscol=1>
<par>
<phrase code=963810>
</phrase>
</par>
</result>
</cel>
