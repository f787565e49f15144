<!DOCTYPE arbdiag PUBLIC "-//RZ2000//DTD ARBDIAG//FR">
<!-- Téléchargement d'un calculateur d'injection vierge : l'identification, le fichier préparé par le service distant, puis le téléchargement -->
<arbdiag numfich=menu0095>
<cel>
<debut poslig=1 poscol=1 destl=2 destc=1>
<par>
<phrase code=995608>
</phrase>
</par>
</debut>
<act poslig=2 poscol=1 destl=3 destc=1>
<exec>
<lecturezi>
<par>
<phrase code=993211>
</phrase>
</par>
<famille>INJ
</famille>
<systeme>NRC16
</systeme>
</lecturezi>
</exec>
</act>
<test poslig=3 poscol=1 destouil=4 destouic=1 destnonl=5 destnonc=1>
<par>
<phrase code=995608>
</phrase>
</par>
<exec>
<tchgtcalcdistance fonction=VIERGE>
<testval type=encadre>
<valeur classe=u>
<val>0.5
</val>
</valeur>
<valeur classe=u>
<val>1.5
</val>
</valeur>
</testval>
</tchgtcalcdistance>
</exec>
</test>
<result poslig=4 poscol=1>
<par>
<phrase code=995610>
</phrase>
</par>
</result>
<result poslig=5 poscol=1>
<par>
<phrase code=995611>
</phrase>
</par>
</result>
</cel>
</arbdiag>
