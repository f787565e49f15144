<!DOCTYPE arbdiag PUBLIC "-//RZ2000//DTD ARBDIAG//FR">
<!-- Téléchargement du calculateur FIAT (airbag) préparé par le service distant -->
<arbdiag numfich=menu0093>
<cel>
<debut poslig=1 poscol=1 destl=2 destc=1>
<par>
<phrase code=995605>
</phrase>
</par>
</debut>
<act poslig=2 poscol=1 destl=3 destc=1>
<exec>
<lecturezi>
<par>
<phrase code=998850>
</phrase>
</par>
<etat>
<arret>
<par>
<phrase code=998851>
</phrase>
</par>
</arret>
<nonreco>
<par>
<phrase code=998852>
</phrase>
</par>
</nonreco>
<erreur>
<par>
<phrase code=998853>
</phrase>
</par>
</erreur>
</etat>
<famille>AIRBAG
</famille>
</lecturezi>
</exec>
</act>
<act poslig=3 poscol=1 destl=4 destc=1>
<par>
<phrase code=995605>
</phrase>
</par>
<exec>
<tchgtcalcdistance fonction=TELECHARGEMENT>
</tchgtcalcdistance>
</exec>
</act>
<result poslig=4 poscol=1>
<par>
<phrase code=995607>
</phrase>
</par>
</result>
</cel>
</arbdiag>
